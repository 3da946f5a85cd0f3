/*
 * Converts text to and from the inside of a double-quoted value. Writing runs each UTF-16 unit
 * through one switch; reading looks for backslashes, tries the one-character escapes first and the
 * hex ones next, and otherwise keeps the backslash as plain text. The reader knows more escapes
 * than the writer uses, and `unescaped` turns what `escaped` wrote back into the same text.
 */
#include "Text/QuotedText.h"

#include <optional>

namespace quorlen {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// An empty result sends `unescaped` on to the hex escapes. The caller tests whether there is a
// value, not whether it is zero, so `\0` does give U+0000.
std::optional<char16_t> simpleEscape(QChar c)
{
    switch (c.unicode()) {
        case u'0':
            return u'\0';
        case u'a':
            return u'\a';
        case u'b':
            return u'\b';
        case u't':
            return u'\t';
        case u'\t':
            return u'\t';
        case u'n':
            return u'\n';
        case u'v':
            return u'\v';
        case u'f':
            return u'\f';
        case u'r':
            return u'\r';
        case u'e':
            return 0x1B;
        case u' ':
            return u' ';
        case u'"':
            return u'"';
        case u'/':
            return u'/';
        case u'\\':
            return u'\\';
        case u'N':
            return 0x85;
        case u'_':
            return 0xA0;
        case u'L':
            return 0x2028;
        case u'P':
            return 0x2029;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<char32_t> QuotedText::hexScalar(QStringView text, qsizetype digits)
{
    if (text.size() < digits) return std::nullopt;
    char32_t value = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        // `00e9` runs 0, 0, 14, 233, which is U+00E9. Eight digits just fill the 32 bits.
        value = value * 16 + char32_t(digit);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

QString QuotedText::escaped(QStringView text, CarriageReturn carriageReturn)
{
    QString result;
    result.reserve(text.size() + 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'\\':
                result += QStringLiteral("\\\\");
                break;
            case u'"':
                result += QStringLiteral("\\\"");
                break;
            case u'\n':
                result += QStringLiteral("\\n");
                break;
            case u'\t':
                result += QStringLiteral("\\t");
                break;
            case u'\r':
                if (carriageReturn == CarriageReturn::named) {
                    result += QStringLiteral("\\r");
                    break;
                }
                [[fallthrough]];
            default:
                // Control characters (C0, DEL, C1) and the Unicode line and paragraph
                // separators would break the line or be unreadable: write them as escapes.
                if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
                    result += QStringLiteral("\\u") +
                              QString::number(u, 16).rightJustified(4, u'0').toUpper();
                else
                    result += c;
        }
    }
    return result;
}

QString QuotedText::quoted(QStringView text, CarriageReturn carriageReturn)
{
    return u'"' + escaped(text, carriageReturn) + u'"';
}

QString QuotedText::unescaped(QStringView inside)
{
    if (!inside.contains(u'\\')) return inside.toString();
    QString result;
    result.reserve(inside.size());
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        // A backslash in last place has nothing to name and is copied; the test also keeps
        // `inside[i + 1]` within bounds.
        if (c != u'\\' || i + 1 == inside.size()) {
            result += c;
            continue;
        }
        const QChar next = inside[i + 1];
        if (const auto simple = simpleEscape(next)) {
            result += QChar(*simple);
            // Steps over the escaped character, so the second backslash of a pair cannot start an
            // escape: two backslashes and an n give a backslash and an n, not a line break.
            ++i;
            continue;
        }
        const qsizetype digits = next == u'x' ? 2 : next == u'u' ? 4 : next == u'U' ? 8 : 0;
        if (digits > 0) {
            if (const auto scalar = hexScalar(inside.mid(i + 2), digits)) {
                result += QString::fromUcs4(&*scalar, 1);
                i += 1 + digits;
                continue;
            }
        }
        result += c;
    }
    return result;
}

}  // namespace quorlen
