/*
 * Supplies the operators of a random-access iterator to a class that inherits from it and passes
 * itself as `Derived`. Steps change only the cursor and hand back the derived object, while
 * reading goes through the derived class's static `read`. Distances and comparisons look at the
 * cursor alone, so they mean something only between iterators over the same list.
 */
#pragma once

#include "Snapshot/IndexedItem.h"

#include <compare>
#include <cstddef>
#include <iterator>

namespace quorlen {

// A random-access iterator over items, stepping a cursor that moves like a pointer. `Derived`
// says what item a cursor stands for, as `static const IndexedItem& read(const Derived&, Cursor)`;
// everything else (steps, distances, order) is the cursor's.
template <typename Derived, typename Cursor>
class ItemStepIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = IndexedItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const IndexedItem*;
    using reference = const IndexedItem&;

    reference operator*() const { return Derived::read(self(), m_cursor); }
    pointer operator->() const { return &**this; }
    // Reads at a moved cursor and leaves the iterator where it is: at position 2, `it[3]` reads
    // position 5.
    reference operator[](difference_type n) const { return Derived::read(self(), m_cursor + n); }
    Derived& operator++()
    {
        ++m_cursor;
        return self();
    }
    Derived operator++(int)
    {
        // Copies the whole derived object, so the returned iterator keeps the state `read` needs
        // besides the cursor.
        Derived old = self();
        ++m_cursor;
        return old;
    }
    Derived& operator--()
    {
        --m_cursor;
        return self();
    }
    Derived operator--(int)
    {
        Derived old = self();
        --m_cursor;
        return old;
    }
    Derived& operator+=(difference_type n)
    {
        m_cursor += n;
        return self();
    }
    Derived& operator-=(difference_type n)
    {
        m_cursor -= n;
        return self();
    }
    // `it` is a copy, so `+=` leaves the caller's iterator unmoved.
    friend Derived operator+(Derived it, difference_type n) { return it += n; }
    friend Derived operator+(difference_type n, Derived it) { return it += n; }
    friend Derived operator-(Derived it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Derived& a, const Derived& b)
    {
        return a.m_cursor - b.m_cursor;
    }
    friend bool operator==(const Derived& a, const Derived& b) { return a.m_cursor == b.m_cursor; }
    friend auto operator<=>(const Derived& a, const Derived& b)
    {
        return a.m_cursor <=> b.m_cursor;
    }

protected:
    ItemStepIterator() = default;
    explicit ItemStepIterator(Cursor cursor) : m_cursor(cursor) {}

    Cursor m_cursor{};

private:
    // The cast is valid only because `Derived` is the very class that inherits from this base.
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace quorlen
