/*
 * Builds the tray item's texts: a task's line without its tags, and a tooltip that names a single
 * task or counts several.
 */
#include "Panel/StatusItemText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorlen {

QString StatusItemText::p0Line(const QString& displayText)
{
    QStringList words;
    // Skipping empty parts collapses repeated spaces, so "Call  #p0 Bob" gives "Call Bob".
    for (const QString& word : displayText.split(u' ', Qt::SkipEmptyParts))
        if (!word.startsWith(u'#')) words << word;
    return words.join(u' ');
}

QString StatusItemText::toolTip(const P0s& p0, bool dot)
{
    if (!dot || p0.count < 1) return {};
    if (p0.count == 1) return u"1 #p0: "_s + p0.first;
    return QString::number(p0.count) + u" #p0 tasks"_s;
}

}  // namespace quorlen
