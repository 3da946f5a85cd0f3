/*
 * Builds the per-file lines for tasks hidden by an inherited snooze, turns search hits into
 * per-item flags, and tells whether any item lies in a file of a given kind. The snoozed lines
 * come from two passes: hidden tasks are first gathered by file, then each file becomes either one
 * line or one line per section title. Nothing here keeps state between calls; results depend on
 * the arguments alone.
 */
#include "TaskList/TaskList.h"

#include "Snapshot/IndexSnapshot.h"
#include "Tags/TagRole.h"
#include "TaskList/RowFacts.h"
#include "TaskList/ShowFile.h"

#include <algorithm>
#include <map>

namespace quorlen {

namespace {

bool isOpenTask(const IndexedItem& row)
{
    return RowFacts::isTaskOrBug(row) && row.item.status == ItemStatus::open &&
           !RowFacts::isTaggedHeading(row);
}

bool hasOwnSnoozeTag(const IndexedItem& row)
{
    return std::any_of(row.item.tags.begin(), row.item.tags.end(),
                       [](const Tag& tag) { return tag.role().kind() == TagRole::Kind::snooze; });
}

// Orders by root first and by path only within equal roots, so the map, and with it the returned
// lines, keeps the files of one root together.
struct FileOrder {
    bool operator()(const RootPath& a, const RootPath& b) const
    {
        if (const int order = PlainOrder::compare(a.root, b.root); order != 0) return order < 0;
        return PlainOrder::less(a.path, b.path);
    }
};

}  // namespace

std::vector<TaskList::Snoozed> TaskList::snoozed(const std::vector<IndexedItem>& items,
                                                 const QDateTime& now, const Calendar& calendar)
{
    // Only tasks put away by a #snooze they inherit: one written on the task's own line is the
    // task's own business and shows with it.
    std::map<RootPath, std::vector<const IndexedItem*>, FileOrder> putAway;
    for (const IndexedItem& row : items) {
        if (isOpenTask(row) && row.item.isSnoozed(now, calendar) && !hasOwnSnoozeTag(row)) {
            putAway[RowFacts::file(row)].push_back(&row);
        }
    }
    std::vector<Snoozed> entries;
    for (auto& [file, rows] : putAway) {
        // Counts with the same open-task test as the gathering pass, so the two numbers can be
        // compared. An open task that is awake or has its own snooze tag raises only this count:
        // with 3 open and 2 gathered, the file is split into sections.
        const auto open = std::count_if(items.begin(), items.end(), [&](const IndexedItem& row) {
            return isOpenTask(row) && RowFacts::inFile(row, file);
        });
        if (open == qsizetype(rows.size())) {
            entries.push_back({RowFacts::fileName(file.path), file, true, qsizetype(rows.size())});
            continue;
        }
        std::stable_sort(rows.begin(), rows.end(), [](const IndexedItem* a, const IndexedItem* b) {
            return a->item.line < b->item.line;
        });
        // An index, since `push_back` may invalidate iterators. Searching from here merges equal
        // titles within this file only: titles A, B, A give A with count 2, then B with 1.
        const size_t first = entries.size();
        for (const IndexedItem* row : rows) {
            const QString title = sectionTitle(*row, std::nullopt);
            const auto same =
                std::find_if(entries.begin() + qsizetype(first), entries.end(),
                             [&](const Snoozed& entry) { return entry.title == title; });
            if (same != entries.end()) {
                ++same->count;
            } else {
                entries.push_back({title, file, false, 1});
            }
        }
    }
    return entries;
}

std::vector<bool> TaskList::matching(const IndexSnapshot& snapshot, const SearchQuery& query)
{
    std::vector<bool> flags(snapshot.items().size(), false);
    const TaskListSearchEntries& entries = snapshot.searchFields(searchFields);
    for (const qsizetype hit : snapshot.searchHits(query, searchFields)) {
        // A hit is a position among the search entries, not the items, so it is translated first;
        // a negative or too large index is skipped.
        const qsizetype index = entries.index(size_t(hit));
        if (index >= 0 && size_t(index) < flags.size()) flags[size_t(index)] = true;
    }
    return flags;
}

bool TaskList::has(ShowFile kind, const IndexSnapshot& snapshot, const Scope& scope)
{
    const auto any = [&](const auto& rows) {
        for (const IndexedItem& row : rows) {
            if (matches(kind, row.item.path)) return true;
        }
        return false;
    };
    if (scope.isProject()) return any(snapshot.items(scope.project).located);
    return any(snapshot.items());
}

}  // namespace quorlen
