#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quorlen {

// A list read like a vector, kept as runs of values that several lists share: a list made from
// another takes over the runs that stay the same (no value is copied, only a table of their
// addresses) and makes runs of its own for the rest. A run is changed only by the list that
// made it, while it builds, before anything else holds it.
template <class T>
class SharedRuns {
public:
    using Run = std::shared_ptr<std::vector<T>>;

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(T* const* at) : m_at(at) {}
        reference operator*() const { return **m_at; }
        pointer operator->() const { return *m_at; }
        reference operator[](difference_type n) const { return *m_at[n]; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_at++); }
        Iterator& operator--()
        {
            --m_at;
            return *this;
        }
        Iterator operator--(int) { return Iterator(m_at--); }
        Iterator& operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            m_at -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return a.m_at - b.m_at;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_at <=> b.m_at; }

    private:
        T* const* m_at = nullptr;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = T;
    using size_type = std::size_t;

    SharedRuns() = default;
    // A list of one run of its own.
    SharedRuns(std::vector<T> values) { append(std::move(values)); }

    std::size_t size() const { return m_at.size(); }
    bool empty() const { return m_at.empty(); }
    const T& operator[](std::size_t at) const { return *m_at[at]; }
    const T& at(std::size_t at) const
    {
        if (at >= m_at.size()) throw std::out_of_range("SharedRuns::at");
        return *m_at[at];
    }
    const T& front() const { return *m_at.front(); }
    const T& back() const { return *m_at.back(); }
    Iterator begin() const { return Iterator(m_at.data()); }
    Iterator end() const { return Iterator(m_at.data() + m_at.size()); }

    // The runs, in order; their values follow each other in the list.
    const std::vector<Run>& runs() const { return m_runs; }
    // The run itself, shared (for telling whether two lists share it).
    std::shared_ptr<const std::vector<T>> run(std::size_t at) const { return m_runs[at]; }

    void reserve(std::size_t values, std::size_t runs)
    {
        m_at.reserve(values);
        m_runs.reserve(runs);
    }
    // Appends a run of this list's own.
    void append(std::vector<T> values)
    {
        if (values.empty()) return;
        share(std::make_shared<std::vector<T>>(std::move(values)));
    }
    // Appends a run that another list holds too; its values are never changed again.
    void share(const Run& run)
    {
        if (!run || run->empty()) return;
        m_runs.push_back(run);
        for (T& value : *run) m_at.push_back(&value);
    }
    // The value at `at`, to change while this list builds; its run must be one no other list
    // holds (see `detach`).
    T& change(std::size_t at) { return *m_at[at]; }
    // Gives the run numbered `run`, whose first value stands at `first`, a copy of this list's
    // own when another list holds it too, so that `change` may touch its values.
    void own(std::size_t run, std::size_t first)
    {
        Run& held = m_runs[run];
        if (held.use_count() <= 1) return;
        held = std::make_shared<std::vector<T>>(*held);
        for (T& value : *held) m_at[first++] = &value;
    }

    // A list of `picks.size()` values in order: where a pick is a position in `earlier` (which
    // may be null when no pick is), that value, shared; where it is -1, the next of `own`. The
    // list holds every run of `earlier` besides its own, unless that makes more than `most`
    // runs: then every value is copied into one run of its own, so that runs of values no
    // longer listed are let go of now and then.
    static SharedRuns merged(const SharedRuns* earlier, std::vector<T> own,
                             const std::vector<std::ptrdiff_t>& picks, std::size_t most = 16)
    {
        SharedRuns made;
        if (earlier && earlier->m_runs.size() + 1 > most) {
            std::vector<T> all;
            all.reserve(picks.size());
            std::size_t next = 0;
            for (const std::ptrdiff_t pick : picks)
                all.push_back(pick >= 0 ? (*earlier)[std::size_t(pick)] : std::move(own[next++]));
            made.append(std::move(all));
            return made;
        }
        made.m_at.reserve(picks.size());
        if (earlier) made.m_runs = earlier->m_runs;
        Run mine = std::make_shared<std::vector<T>>(std::move(own));
        std::size_t next = 0;
        for (const std::ptrdiff_t pick : picks)
            made.m_at.push_back(pick >= 0 ? earlier->m_at[std::size_t(pick)] : &(*mine)[next++]);
        if (!mine->empty()) made.m_runs.push_back(std::move(mine));
        return made;
    }

    bool operator==(const SharedRuns& other) const
    {
        return size() == other.size() && std::equal(begin(), end(), other.begin());
    }
    bool operator==(const std::vector<T>& other) const
    {
        return size() == other.size() && std::equal(begin(), end(), other.begin());
    }

private:
    std::vector<Run> m_runs;
    std::vector<T*> m_at;
};

}  // namespace quorlen
