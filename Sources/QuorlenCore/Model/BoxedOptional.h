#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorlen {

// An optional value kept on the heap: it reads and writes like std::optional<T>, but an empty
// one is a single null pointer. For a large member that nearly every object of a numerous type
// leaves empty, where std::optional would reserve the whole value inline in each. Copies are
// deep, as an optional's are.
template <class T>
class BoxedOptional {
public:
    BoxedOptional() = default;
    BoxedOptional(std::nullopt_t) {}
    BoxedOptional(T value) : m_value(std::make_unique<T>(std::move(value))) {}
    BoxedOptional(const std::optional<T>& value)
    {
        if (value) m_value = std::make_unique<T>(*value);
    }
    BoxedOptional(std::optional<T>&& value)
    {
        if (value) m_value = std::make_unique<T>(std::move(*value));
    }
    BoxedOptional(const BoxedOptional& other)
        : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr)
    {
    }
    BoxedOptional(BoxedOptional&&) noexcept = default;
    BoxedOptional& operator=(const BoxedOptional& other)
    {
        if (this != &other) m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    BoxedOptional& operator=(BoxedOptional&&) noexcept = default;
    // Anything else the value is made from (a QString from a literal), as an optional takes it.
    template <class U>
    requires(!std::is_same_v<std::decay_t<U>, BoxedOptional> &&
             !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, std::optional<T>> &&
             !std::is_same_v<std::decay_t<U>, std::nullopt_t> &&
             std::is_constructible_v<T, U>) BoxedOptional&
    operator=(U&& value)
    {
        m_value = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }
    ~BoxedOptional() = default;

    bool has_value() const { return bool(m_value); }
    explicit operator bool() const { return bool(m_value); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T* operator->() { return m_value.get(); }
    const T& value() const
    {
        if (!m_value) throw std::bad_optional_access();
        return *m_value;
    }
    T& value()
    {
        if (!m_value) throw std::bad_optional_access();
        return *m_value;
    }
    template <class U>
    T value_or(U&& fallback) const
    {
        return m_value ? *m_value : T(std::forward<U>(fallback));
    }
    void reset() { m_value.reset(); }
    template <class... Args>
    T& emplace(Args&&... args)
    {
        m_value = std::make_unique<T>(std::forward<Args>(args)...);
        return *m_value;
    }

    // For what takes the value as a std::optional.
    operator std::optional<T>() const
    {
        return m_value ? std::optional<T>(*m_value) : std::nullopt;
    }

    bool operator==(const BoxedOptional& other) const
    {
        if (!m_value || !other.m_value) return !m_value && !other.m_value;
        return *m_value == *other.m_value;
    }
    bool operator==(std::nullopt_t) const { return !m_value; }
    bool operator==(const T& other) const { return m_value && *m_value == other; }
    // Anything else the value compares with (a QString with a literal), as an optional's does.
    template <class U>
    requires(!std::is_same_v<U, T> && !std::is_same_v<U, BoxedOptional> &&
             !std::is_same_v<U, std::optional<T>> && !std::is_same_v<U, std::nullopt_t> &&
             requires(const T& value, const U& other) { value == other; }) bool
    operator==(const U& other) const
    {
        return m_value && *m_value == other;
    }
    bool operator==(const std::optional<T>& other) const
    {
        if (!m_value || !other) return !m_value && !other;
        return *m_value == *other;
    }

private:
    std::unique_ptr<T> m_value;
};

}  // namespace quorlen
