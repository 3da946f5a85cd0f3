#pragma once

#include <QDateTime>

#include <optional>
#include <utility>

namespace quorlen {

// An optional moment in the size of one QDateTime: it reads like std::optional<QDateTime>, with
// the invalid QDateTime standing for none (an invalid moment is never kept as a value). For the
// several dates each of a snapshot's many items carries, where std::optional would double each.
class OptionalDateTime {
public:
    OptionalDateTime() = default;
    OptionalDateTime(std::nullopt_t) {}
    OptionalDateTime(QDateTime value) : m_value(std::move(value)) {}
    OptionalDateTime(const std::optional<QDateTime>& value)
    {
        if (value) m_value = *value;
    }

    bool has_value() const { return m_value.isValid(); }
    explicit operator bool() const { return m_value.isValid(); }
    const QDateTime& operator*() const { return m_value; }
    const QDateTime* operator->() const { return &m_value; }
    const QDateTime& value() const
    {
        if (!has_value()) throw std::bad_optional_access();
        return m_value;
    }
    QDateTime value_or(const QDateTime& otherwise) const
    {
        return has_value() ? m_value : otherwise;
    }
    void reset() { m_value = QDateTime(); }
    QDateTime& emplace(QDateTime value)
    {
        m_value = std::move(value);
        return m_value;
    }

    // For what takes the value as a std::optional.
    operator std::optional<QDateTime>() const
    {
        return has_value() ? std::optional<QDateTime>(m_value) : std::nullopt;
    }

    bool operator==(const OptionalDateTime& other) const
    {
        if (!has_value() || !other.has_value()) return has_value() == other.has_value();
        return m_value == other.m_value;
    }
    bool operator==(std::nullopt_t) const { return !has_value(); }
    bool operator==(const QDateTime& other) const { return has_value() && m_value == other; }
    bool operator==(const std::optional<QDateTime>& other) const
    {
        return *this == OptionalDateTime(other);
    }

private:
    QDateTime m_value;
};

}  // namespace quorlen
