#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

namespace quorlen {

// An optional value kept on the heap: one pointer wide when empty. For facts most values lack
// (a line is seldom a heading), so a document of many lines does not pay for them on every line.
// Reads like std::optional; copies copy the value.
template <typename T>
class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullopt_t) {}  // NOLINT: implicit on purpose, as std::optional's
    Boxed(const T& value) : m_value(std::make_unique<T>(value)) {}        // NOLINT
    Boxed(T&& value) : m_value(std::make_unique<T>(std::move(value))) {}  // NOLINT
    Boxed(const std::optional<T>& value)                                  // NOLINT
        : m_value(value ? std::make_unique<T>(*value) : nullptr)
    {
    }
    Boxed(std::optional<T>&& value)  // NOLINT
        : m_value(value ? std::make_unique<T>(std::move(*value)) : nullptr)
    {
    }
    Boxed(const Boxed& other) : m_value(other ? std::make_unique<T>(*other) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other)
    {
        if (this != &other) m_value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const
    {
        Q_ASSERT(m_value);
        return *m_value;
    }
    T& operator*()
    {
        Q_ASSERT(m_value);
        return *m_value;
    }
    const T* operator->() const { return &**this; }
    T* operator->() { return &**this; }
    const T& value() const { return **this; }
    void reset() { m_value.reset(); }
    std::optional<T> optional() const
    {
        return m_value ? std::optional<T>(*m_value) : std::nullopt;
    }

    friend bool operator==(const Boxed& a, const Boxed& b)
    {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    }
    friend bool operator==(const Boxed& a, std::nullopt_t) { return !a; }

private:
    std::unique_ptr<T> m_value;
};

}  // namespace quorlen
