#pragma once

#include <atomic>
#include <optional>
#include <utility>

namespace quorlen {

// An optional value that copies share: it reads like a const std::optional<T>, but holds a
// single pointer to one immutable value that every copy counts on. For a member that is the
// same for many objects of a numerous type (the items of one file all stand in one project),
// where each std::optional would keep the whole value inline. The value is never changed in
// place, so copies may be read from any thread; assigning a new value replaces the pointer.
template <class T>
class SharedOptional {
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(T value) : m_box(new Box{std::optional<T>(std::move(value))}) {}
    SharedOptional(const std::optional<T>& value)
    {
        if (value) m_box = new Box{value};
    }
    SharedOptional(std::optional<T>&& value)
    {
        if (value) m_box = new Box{std::move(value)};
    }
    SharedOptional(const SharedOptional& other) : m_box(other.m_box) { hold(); }
    SharedOptional(SharedOptional&& other) noexcept : m_box(std::exchange(other.m_box, nullptr)) {}
    SharedOptional& operator=(const SharedOptional& other)
    {
        SharedOptional copy(other);
        std::swap(m_box, copy.m_box);
        return *this;
    }
    SharedOptional& operator=(SharedOptional&& other) noexcept
    {
        SharedOptional taken(std::move(other));
        std::swap(m_box, taken.m_box);
        return *this;
    }
    ~SharedOptional() { release(); }

    bool has_value() const { return m_box != nullptr; }
    explicit operator bool() const { return m_box != nullptr; }
    const T& operator*() const { return *m_box->value; }
    const T* operator->() const { return &*m_box->value; }
    const T& value() const { return optional().value(); }
    template <class U>
    T value_or(U&& otherwise) const
    {
        return optional().value_or(std::forward<U>(otherwise));
    }
    void reset() { *this = SharedOptional(); }

    // Whether both hold the very same value (or are both empty): equal without comparing.
    bool sharesWith(const SharedOptional& other) const { return m_box == other.m_box; }

    // For what takes the value as a std::optional: a view of the shared value, not a copy.
    const std::optional<T>& optional() const { return m_box ? m_box->value : none(); }
    operator const std::optional<T>&() const { return optional(); }

    bool operator==(const SharedOptional& other) const
    {
        if (m_box == other.m_box) return true;
        if (!m_box || !other.m_box) return false;
        return m_box->value == other.m_box->value;
    }
    bool operator==(std::nullopt_t) const { return !m_box; }
    bool operator==(const T& other) const { return m_box && *m_box->value == other; }
    bool operator==(const std::optional<T>& other) const { return optional() == other; }

private:
    // The value is kept as an engaged optional so that readers wanting an optional can be
    // handed a reference to it.
    struct Box {
        std::optional<T> value;
        std::atomic<long> count{1};
    };

    void hold()
    {
        if (m_box) m_box->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release()
    {
        if (m_box && m_box->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_box;
        m_box = nullptr;
    }

    static const std::optional<T>& none()
    {
        static const std::optional<T> empty;
        return empty;
    }

    Box* m_box = nullptr;
};

}  // namespace quorlen
