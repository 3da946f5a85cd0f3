#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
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
    // A list of `picks.size()` values in order: where a pick is a position in `earlier` (which
    // may be null when no pick is), that value, shared; where it is -1, the next of `own`, in a
    // run of the list's own (to `change` while it builds). The list holds the runs of `earlier`
    // that it lists values of; once it would hold more than `most` runs, or twice as many values
    // as it lists, it prunes them (see `prune`).
    static SharedRuns merged(const SharedRuns* earlier, std::vector<T> own,
                             const std::vector<std::ptrdiff_t>& picks, std::size_t most = 16)
    {
        SharedRuns made;
        made.m_at.reserve(picks.size());
        Run mine = std::make_shared<std::vector<T>>(std::move(own));
        std::size_t next = 0;
        for (const std::ptrdiff_t pick : picks)
            made.m_at.push_back(pick >= 0 ? earlier->m_at[std::size_t(pick)] : &(*mine)[next++]);
        made.hold(earlier, std::move(mine), most);
        return made;
    }

    // Values a list takes over from an earlier one: `count` of them, from the earlier list's
    // `from` on, to the list's own places from `at` on.
    struct Span {
        std::size_t at = 0;
        std::size_t from = 0;
        std::size_t count = 0;
    };
    // What `merged` makes when the picks are the `spans` (in order, apart) and -1 in every
    // other place, given a span at a time rather than a pick per value: `own` must hold exactly
    // the values for the places outside the spans.
    static SharedRuns spliced(const SharedRuns& earlier, std::vector<T> own, std::size_t size,
                              const std::vector<Span>& spans, std::size_t most = 16)
    {
        SharedRuns made;
        made.m_at.reserve(size);
        Run mine = std::make_shared<std::vector<T>>(std::move(own));
        T* next = mine->data();
        T* const last = next + mine->size();
        const auto ownTo = [&](std::size_t end) {
            if (end < made.m_at.size() || std::size_t(last - next) < end - made.m_at.size())
                throw std::out_of_range("SharedRuns::spliced");
            while (made.m_at.size() < end) made.m_at.push_back(next++);
        };
        for (const Span& span : spans) {
            ownTo(span.at);
            if (span.from + span.count > earlier.size())
                throw std::out_of_range("SharedRuns::spliced");
            const auto from = earlier.m_at.begin() + std::ptrdiff_t(span.from);
            made.m_at.insert(made.m_at.end(), from, from + std::ptrdiff_t(span.count));
        }
        ownTo(size);
        if (next != last) throw std::out_of_range("SharedRuns::spliced");
        made.hold(&earlier, std::move(mine), most);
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
    // Holds the runs of `earlier` (which may be null) and `mine` once the list's values are
    // listed, pruned as `merged` says.
    void hold(const SharedRuns* earlier, Run mine, std::size_t most)
    {
        if (earlier) m_runs = earlier->m_runs;
        if (!mine->empty()) m_runs.push_back(std::move(mine));
        if (m_runs.size() > most || held() > 2 * size()) prune(most);
    }

    // How many values the runs hold, listed or not.
    std::size_t held() const
    {
        std::size_t count = 0;
        for (const Run& run : m_runs) count += run->size();
        return count;
    }

    // Lets go of the runs no value is listed from, and copies the values of the runs that list
    // few (under one in `most / 2` of the list's values) into one run of the list's own: the
    // runs left are the few that list many, whose values stay shared, and that one. A list that
    // follows many small changes so never copies the values they did not touch. Every value is
    // copied into one run when the runs left would hold more than twice the values listed.
    void prune(std::size_t most)
    {
        struct Span {
            const T* begin;
            std::size_t count;
            std::size_t run;
        };
        std::vector<Span> spans;
        spans.reserve(m_runs.size());
        for (std::size_t run = 0; run < m_runs.size(); ++run)
            spans.push_back({m_runs[run]->data(), m_runs[run]->size(), run});
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return std::less<>()(a.begin, b.begin); });
        std::vector<std::size_t> listed(m_runs.size(), 0);
        std::vector<std::uint32_t> runOf(m_at.size());
        for (std::size_t at = 0; at < m_at.size(); ++at) {
            const auto after = std::upper_bound(
                spans.begin(), spans.end(), m_at[at],
                [](const T* value, const Span& span) { return std::less<>()(value, span.begin); });
            runOf[at] = std::uint32_t((after - 1)->run);
            ++listed[(after - 1)->run];
        }
        const std::size_t many =
            std::max<std::size_t>(1, m_at.size() / std::max<std::size_t>(1, most / 2));
        std::vector<bool> copied(m_runs.size(), false);
        std::vector<Run> kept;
        std::size_t held = 0;
        std::size_t toCopy = 0;
        for (std::size_t run = 0; run < m_runs.size(); ++run) {
            if (listed[run] >= many) {
                held += m_runs[run]->size();
                kept.push_back(m_runs[run]);
            } else if (listed[run] > 0) {
                copied[run] = true;
                toCopy += listed[run];
            }
        }
        if (held + toCopy > 2 * m_at.size()) {
            copied.assign(m_runs.size(), true);
            kept.clear();
            toCopy = m_at.size();
        }
        // The runs let go of are held until their values are copied.
        const std::vector<Run> before = std::exchange(m_runs, std::move(kept));
        if (toCopy == 0) return;
        auto own = std::make_shared<std::vector<T>>();
        own->reserve(toCopy);
        for (std::size_t at = 0; at < m_at.size(); ++at) {
            if (!copied[runOf[at]]) continue;
            own->push_back(*m_at[at]);
            m_at[at] = &own->back();
        }
        m_runs.push_back(std::move(own));
    }

    std::vector<Run> m_runs;
    std::vector<T*> m_at;
};

}  // namespace quorlen
