#pragma once

#include "Paths/RootPath.h"

#include <QHash>

#include <initializer_list>
#include <optional>
#include <utility>

namespace quorlen {

// One value for each of some files, read by file. A snapshot's copy shares its entries with the
// snapshot it was copied from: changing a few files' values puts them in a small table of recent
// changes in front of the shared one, so that a change of one file copies none of the others.
// Once the recent changes grow past a share of the whole, they are folded into a table of their
// own, which keeps lookups to two and that copy rare.
template <class V>
class FileTable {
public:
    using Hash = QHash<RootPath, V>;

    FileTable() = default;
    FileTable(Hash values) : m_base(std::move(values)), m_size(m_base.size()) {}
    FileTable(std::initializer_list<std::pair<RootPath, V>> values) : FileTable(Hash(values)) {}

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    // The value of `file`; null when it has none.
    const V* find(const RootPath& file) const
    {
        if (!m_recent.isEmpty()) {
            const auto recent = m_recent.constFind(file);
            if (recent != m_recent.constEnd()) return recent->has_value() ? &**recent : nullptr;
        }
        const auto found = m_base.constFind(file);
        return found == m_base.constEnd() ? nullptr : &*found;
    }
    bool contains(const RootPath& file) const { return find(file) != nullptr; }
    V value(const RootPath& file) const
    {
        const V* found = find(file);
        return found ? *found : V();
    }

    // Calls `visit(file, value)` for each entry, in no particular order. The references stay
    // valid while this table or a copy of it lives unchanged.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        for (auto entry = m_base.constBegin(); entry != m_base.constEnd(); ++entry)
            if (m_recent.isEmpty() || !m_recent.contains(entry.key()))
                visit(entry.key(), entry.value());
        for (auto entry = m_recent.constBegin(); entry != m_recent.constEnd(); ++entry)
            if (entry->has_value()) visit(entry.key(), **entry);
    }

    // Sets `file`'s value, or takes it out when there is none; a table that already holds
    // the same is left untouched.
    void put(const RootPath& file, const std::optional<V>& value)
    {
        const V* now = find(file);
        if (value ? (now && *now == *value) : !now) return;
        m_size += (value ? 1 : 0) - (now ? 1 : 0);
        // A change back to the shared table's value needs no entry of its own.
        const auto base = m_base.constFind(file);
        const bool asBase =
            value ? (base != m_base.constEnd() && *base == *value) : base == m_base.constEnd();
        if (asBase)
            m_recent.remove(file);
        else
            m_recent.insert(file, value);
        if (m_recent.size() > kLeastFold && m_recent.size() > m_base.size() / kFoldShare) fold();
    }

    // Whether both read the same entries, shared, without looking at them.
    bool isSharedWith(const FileTable& other) const
    {
        return m_base.isSharedWith(other.m_base) && m_recent.isSharedWith(other.m_recent);
    }

    bool operator==(const FileTable& other) const
    {
        if (m_size != other.m_size) return false;
        if (m_recent.isEmpty() && other.m_recent.isEmpty()) return m_base == other.m_base;
        bool same = true;
        forEach([&](const RootPath& file, const V& value) {
            if (!same) return;
            const V* there = other.find(file);
            same = there && *there == value;
        });
        return same;
    }

private:
    // The recent changes are folded in once they are more than this many and more than this
    // share of the whole.
    static constexpr qsizetype kLeastFold = 256;
    static constexpr qsizetype kFoldShare = 32;

    void fold()
    {
        for (auto entry = m_recent.constBegin(); entry != m_recent.constEnd(); ++entry) {
            if (entry->has_value())
                m_base.insert(entry.key(), **entry);
            else
                m_base.remove(entry.key());
        }
        m_recent.clear();
    }

    Hash m_base;
    QHash<RootPath, std::optional<V>> m_recent;
    qsizetype m_size = 0;
};

}  // namespace quorlen
