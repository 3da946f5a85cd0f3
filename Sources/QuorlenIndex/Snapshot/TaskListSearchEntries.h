#pragma once

#include "Snapshot/ItemCarry.h"
#include "Snapshot/SharedRuns.h"
#include "Snapshot/SnapshotItems.h"
#include "Snapshot/TaskListSearchEntry.h"

#include <memory>
#include <vector>

namespace quorlen {

// A snapshot's search entries, in the order of their items. What an entry is made of (its
// prepared text) is kept in runs shared with the snapshot it was carried from, so a snapshot
// that follows a one-file change holds new entries for that file only and, for the rest, a
// table of where they are and which item each now belongs to. An entry's place is its item's
// file and line, read from the items rather than kept again with each entry.
class TaskListSearchEntries {
public:
    TaskListSearchEntries() = default;
    // Entries made in one piece from `items`, kept as one run.
    TaskListSearchEntries(std::vector<TaskListSearchEntry> entries,
                          std::shared_ptr<const SnapshotItems> items);

    // The entries of a snapshot that follows one whose entries are `before`: every entry in the
    // order of its item among `items`, as a full build gives them, the entries of each stretch
    // of unchanged files shared, with the changed files' entries (`made`, made from their items
    // alone, each entry's index counting among those) between.
    static TaskListSearchEntries carried(const TaskListSearchEntries& before,
                                         const ItemCarry& carry,
                                         std::vector<TaskListSearchEntry> made,
                                         std::shared_ptr<const SnapshotItems> items);

    size_t size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }
    // The file and line of the entry's item.
    TaskListPlace place(size_t at) const;
    // The position of the entry's item in the snapshot's items.
    qsizetype index(size_t at) const { return m_index[at]; }
    const SearchQuery::Haystack& haystack(size_t at) const { return m_haystacks[at]; }
    // The entry whole, as a copy.
    TaskListSearchEntry operator[](size_t at) const { return {place(at), index(at), haystack(at)}; }

    bool operator==(const TaskListSearchEntries& other) const;
    bool operator==(const std::vector<TaskListSearchEntry>& other) const;

private:
    // The file and line of the item at `index` among the items.
    TaskListPlace placeOf(qsizetype index) const;

    // The entries' prepared texts as they were made; `m_index` holds each one's item now.
    SharedRuns<SearchQuery::Haystack> m_haystacks;
    std::vector<qsizetype> m_index;
    std::shared_ptr<const SnapshotItems> m_items;
};

}  // namespace quorlen
