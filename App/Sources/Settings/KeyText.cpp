/*
 * Builds shortcut text by plain concatenation, the labelled form wrapping the bare one in
 * parentheses.
 */
#include "Settings/KeyText.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString KeyText::key(const QString& key)
{
    return u"Ctrl+"_s + key;
}

QString KeyText::withKey(const QString& label, const QString& key)
{
    return label + u" ("_s + KeyText::key(key) + u')';
}

}  // namespace quorlen
