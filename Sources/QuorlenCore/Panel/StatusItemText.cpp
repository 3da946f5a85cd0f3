#include "Panel/StatusItemText.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString StatusItemText::p0Line(const QString& displayText)
{
    QStringList words;
    for (const QString& word : displayText.split(u' ', Qt::SkipEmptyParts))
        if (!word.startsWith(u'#')) words << word;
    return words.join(u' ');
}

QString StatusItemText::toolTip(const QStringList& p0, bool dot)
{
    if (!dot || p0.isEmpty()) return {};
    if (p0.size() == 1) return u"1 #p0: "_s + p0.front();
    return QString::number(p0.size()) + u" #p0 tasks"_s;
}

}  // namespace quorlen
