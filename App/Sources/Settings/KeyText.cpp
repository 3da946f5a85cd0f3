#include "Settings/KeyText.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString KeyText::withKey(const QString& label, const QString& key)
{
    return label + u" (Ctrl+"_s + key + u')';
}

}  // namespace quorlen
