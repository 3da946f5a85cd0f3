#pragma once

#include "Snapshot/ItemCarry.h"
#include "Snapshot/SharedRuns.h"
#include "Snapshot/TaskListSearchEntry.h"

#include <vector>

namespace quorlen {

// A snapshot's search entries, in the order of their items. What an entry is made of (its
// place and prepared text) is kept in runs shared with the snapshot it was carried from, so a
// snapshot that follows a one-file change holds new entries for that file only and, for the
// rest, a table of where they are and which item each now belongs to.
class TaskListSearchEntries {
public:
    TaskListSearchEntries() = default;
    // Entries made in one piece, kept as one run.
    TaskListSearchEntries(std::vector<TaskListSearchEntry> entries);

    // The entries of a snapshot that follows one whose entries are `before`: every entry in the
    // order of its item, as a full build gives them, the entries of each stretch of unchanged
    // files shared, with the changed files' entries (`made`, made from their items alone, each
    // entry's index counting among those) between.
    static TaskListSearchEntries carried(const TaskListSearchEntries& before,
                                         const ItemCarry& carry,
                                         std::vector<TaskListSearchEntry> made, size_t count);

    size_t size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }
    const TaskListPlace& place(size_t at) const { return m_entries[at].place; }
    // The position of the entry's item in the snapshot's items.
    qsizetype index(size_t at) const { return m_index[at]; }
    const SearchQuery::Haystack& haystack(size_t at) const { return m_entries[at].haystack; }
    // The entry whole, as a copy.
    TaskListSearchEntry operator[](size_t at) const { return {place(at), index(at), haystack(at)}; }

    bool operator==(const TaskListSearchEntries& other) const;
    bool operator==(const std::vector<TaskListSearchEntry>& other) const;

private:
    // The entries as they were made: their places and texts. The index each was made with is
    // that of the snapshot that made it; `m_index` holds each one's now.
    SharedRuns<TaskListSearchEntry> m_entries;
    std::vector<qsizetype> m_index;
};

}  // namespace quorlen
