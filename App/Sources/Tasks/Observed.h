#pragma once

#include <utility>

namespace quorlen {

// One observed field of a controller: it holds a value and tells its owner whether an
// assignment changed it, so that observers hear only of real changes (sets by members,
// optionals absent or equal).
template <class T>
class Observed {
public:
    Observed() = default;
    explicit Observed(T value) : m_value(std::move(value)) {}

    const T& get() const { return m_value; }

    // Stores the value; true when it differed from the one held.
    bool set(T value)
    {
        if (m_value == value) return false;
        m_value = std::move(value);
        return true;
    }

    // Stores the value and gives back the one held, for a caller that lets go of it elsewhere.
    T exchange(T value) { return std::exchange(m_value, std::move(value)); }

private:
    T m_value{};
};

}  // namespace quorlen
