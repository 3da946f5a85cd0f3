#include "Priority.h"

#include "Text/Unicode.h"

namespace quorlen {

std::optional<Priority> Priority::fromRaw(int raw)
{
    if (raw < 0 || raw > 4) return std::nullopt;
    return Priority(static_cast<Value>(raw));
}

std::optional<Priority> Priority::fromTag(QStringView name)
{
    // Exactly two characters (grapheme clusters): "p" and a digit-like character.
    if (name.size() < 2 || name[0] != u'p') return std::nullopt;
    if (name.size() == 2 && name[1].unicode() < 0x80) {
        const char16_t c = name[1].unicode();
        if (c >= u'0' && c <= u'4') return Priority(static_cast<Value>(c - u'0'));
        return std::nullopt;
    }
    const auto graphemes = Unicode::graphemes(name);
    if (graphemes.size() != 2 || graphemes[0].length != 1) return std::nullopt;
    // The second character has a whole-number value only when it is a single scalar.
    const Unicode::Grapheme& second = graphemes[1];
    const Unicode::Scalar scalar = Unicode::scalarAt(name, second.start);
    if (scalar.width != second.length) return std::nullopt;
    const std::optional<long long> value = Unicode::wholeNumberValue(scalar.value);
    if (!value || *value < 0 || *value > 4) return std::nullopt;
    return Priority(static_cast<Value>(*value));
}

QString Priority::tag() const
{
    return QStringLiteral("p") + QString::number(toRaw());
}

}  // namespace quorlen
