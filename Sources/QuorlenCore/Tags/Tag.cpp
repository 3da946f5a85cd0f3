#include "Tag.h"

#include "Text/Unicode.h"

namespace quorlen {

QString Tag::name() const
{
    return Unicode::lowercased(raw);
}

TagRole Tag::role() const
{
    // Full lower-casing of ASCII lowers A to Z only: most names are lowered here, on the stack.
    constexpr qsizetype kShort = 64;
    if (raw.size() <= kShort && Unicode::isAscii(raw)) {
        char16_t lower[kShort];
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char16_t c = raw[i].unicode();
            lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        return TagRole::make(QStringView(lower, raw.size()));
    }
    return TagRole::make(name());
}

QString Tag::description() const
{
    return QStringLiteral("#") + raw;
}

}  // namespace quorlen
