#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>

namespace quorlen {

// One of the five task priorities; p0 is the most urgent. Stored and exchanged as its integer
// raw value (0 to 4), never by name.
class Priority {
public:
    enum Value : int { p0 = 0, p1 = 1, p2 = 2, p3 = 3, p4 = 4 };

    constexpr Priority(Value value) : m_value(value) {}  // NOLINT: implicit on purpose

    constexpr Value value() const { return m_value; }
    constexpr int toRaw() const { return static_cast<int>(m_value); }
    // 0 to 4; none for every other integer.
    static std::optional<Priority> fromRaw(int raw);
    // The priority a tag name spells: a lower-case "p" followed by one character whose
    // whole-number value is 0 to 4 (any script's digit counts); none otherwise.
    static std::optional<Priority> fromTag(QStringView name);

    // The tag word, "p0" to "p4", without "#".
    QString tag() const;

    static constexpr std::array<Priority, 5> allCases() { return {p0, p1, p2, p3, p4}; }

    constexpr auto operator<=>(const Priority&) const = default;
    constexpr bool operator==(const Priority&) const = default;

private:
    Value m_value;
};

inline size_t qHash(Priority p, size_t seed = 0) noexcept
{
    return seed ^ static_cast<size_t>(p.toRaw());
}

}  // namespace quorlen

template <>
struct std::hash<quorlen::Priority> {
    size_t operator()(quorlen::Priority p) const noexcept { return std::hash<int>()(p.toRaw()); }
};
