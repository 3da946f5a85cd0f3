/*
 * Chooses the next tasks of a list and can cut the list down to them. `nextTasks` walks the
 * sections in order, keeps the first candidate met for each key, sorts by priority and fills up to
 * the limit, leaving out what is already in focus. `narrowedToNext` takes that choice and deals
 * the rows back to their groups in a copy of the list.
 */
#include "TaskList/TaskList.h"

#include "Model/WellKnownFile.h"
#include "TaskList/RowFacts.h"

#include <algorithm>

namespace quorlen {

namespace {

// Tasks and bugs that are not snoozed, not tagged headings and not in a tests file; done rows
// count too.
bool isCandidate(const IndexedItem& row, const QDateTime& now, const Calendar& calendar)
{
    return RowFacts::isTaskOrBug(row) && !row.item.isSnoozed(now, calendar) &&
           !RowFacts::isTaggedHeading(row) && !isNamed(row.item.path, names(WellKnownFile::tests));
}

}  // namespace

TaskList::NextTasks TaskList::nextTasks(qsizetype limit, const QSet<Key>& keep,
                                        const QDateTime& now, const Calendar& calendar) const
{
    std::vector<const IndexedItem*> focusItems;
    if (focus) focusItems.push_back(&*focus);
    for (const Group& group : groups) {
        if (group.focus) focusItems.push_back(&*group.focus);
    }
    // Focus items are left out of the chosen rows but still count as open below.
    QSet<Key> focusKeys;
    for (const IndexedItem* item : focusItems) focusKeys.insert(key(*item));

    std::vector<NextRow> collected;
    QSet<Key> met;
    for (const Group& group : groups) {
        const QString groupID = group.id();
        for (const Section& section : group.sections) {
            // Shown rows come before folded ones, so a key found in both is taken from the shown
            // row, and a key in two groups goes to the first group.
            for (const std::vector<SharedItem>* list : {&section.rows, &section.folded()}) {
                for (const IndexedItem& row : *list) {
                    if (!isCandidate(row, now, calendar)) continue;
                    const Key rowKey = key(row);
                    if (met.contains(rowKey)) continue;
                    met.insert(rowKey);
                    collected.push_back({row, groupID});
                }
            }
        }
    }

    // A set of keys, so a focus item that is also a row counts once. It is filled before the limit
    // applies and before rows are moved out of `collected`.
    QSet<Key> open;
    for (const NextRow& row : collected) {
        if (row.item.item.status == ItemStatus::open) open.insert(key(row.item));
    }
    for (const IndexedItem* item : focusItems) {
        if (item->item.status == ItemStatus::open && isCandidate(*item, now, calendar)) {
            open.insert(key(*item));
        }
    }

    // The sort must be stable: rows of equal rank keep the order they were met in.
    std::stable_sort(collected.begin(), collected.end(), [](const NextRow& a, const NextRow& b) {
        return RowFacts::priorityRank(a.item) < RowFacts::priorityRank(b.item);
    });
    NextTasks next;
    next.open = open.size();
    qsizetype remaining = limit;
    for (NextRow& row : collected) {
        const Key rowKey = key(row.item);
        if (focusKeys.contains(rowKey)) continue;
        if (row.item.item.status == ItemStatus::done) {
            // Kept done rows do not use up the limit. With a limit of 2 and sorted rows A open, B
            // done and kept, C open, D open, the result is A, B, C.
            if (keep.contains(rowKey)) next.rows.push_back(std::move(row));
            continue;
        }
        // Not a `break`: kept done rows further down must still be reached.
        if (remaining <= 0) continue;
        --remaining;
        next.rows.push_back(std::move(row));
    }
    return next;
}

std::pair<TaskList, qsizetype> TaskList::narrowedToNext(qsizetype limit, const QSet<Key>& keep,
                                                        const QDateTime& now,
                                                        const Calendar& calendar) const
{
    const NextTasks next = nextTasks(limit, keep, now, calendar);
    TaskList narrowed = *this;
    std::vector<Group> kept;
    for (Group& group : narrowed.groups) {
        const QString groupID = group.id();
        std::vector<SharedItem> rows;
        for (const NextRow& row : next.rows) {
            if (row.group == groupID) rows.push_back(row.item);
        }
        // A group with no chosen row is dropped, and the check on sections protects `front()`
        // below.
        if (rows.empty() || group.sections.empty()) continue;
        // The first section takes the group's chosen rows from all its sections, in next order.
        group.sections.resize(1);
        Section& section = group.sections.front();
        section.rows = std::move(rows);
        if (section.hasExtras()) {
            // Folded rows were already weighed by `nextTasks`; left here they would appear beside
            // the chosen ones.
            section.extras().folded.clear();
            section.extras().phases.reset();
            section.extras().currentPhase.reset();
        }
        kept.push_back(std::move(group));
    }
    narrowed.groups = std::move(kept);
    // The count ignores the limit: 7 open tasks with a limit of 3 still give 7.
    return {std::move(narrowed), next.open};
}

}  // namespace quorlen
