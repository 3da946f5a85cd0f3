/*
 * Gathers the #p0 tasks of a snapshot, sums up the open ones as a single focus block, and tells
 * when the last of them is ending. The walks share the file index's `p0s` list, whose positions
 * index both its facts and the snapshot's items. `isOpenP0` judges any item by itself, while
 * `openP0` relies on that list for kind and priority and checks only done and snoozed.
 */
#include "TaskList/FocusBlockItem.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <algorithm>

namespace quorlen {

namespace {

// A task or bug whose own priority (else its inherited one) is p0; no tagged heading, no test.
bool isP0Task(const Item& item)
{
    if (item.kind != ItemKind::todo && item.kind != ItemKind::bug) return false;
    if (item.priority() != Priority::p0) return false;
    return item.source.kind != ItemSource::Kind::taggedHeading && !item.testState();
}

// isOpenP0 for an item the file index lists as a #p0 task.
bool openP0(const TaskListItemFacts& facts, const QDateTime& now, const Calendar& calendar)
{
    return !facts.done && !facts.isSnoozed(now, calendar);
}

}  // namespace

bool TaskList::isOpenP0(const Item& item, const Clock& clock, const Calendar& calendar)
{
    return isP0Task(item) && !item.isDone() && !item.isSnoozed(clock, calendar);
}

std::vector<IndexedItem> TaskList::p0s(const IndexSnapshot& snapshot, const Clock& clock,
                                       const Calendar& calendar)
{
    // Without a `since` date no done task is admitted, so the result holds open ones only.
    return p0Tasks(snapshot, std::nullopt, clock, calendar);
}

std::optional<IndexedItem> TaskList::p0sFocus(const IndexSnapshot& snapshot, const Clock& clock,
                                              const Calendar& calendar)
{
    // Only the count and the first are shown: nothing is copied.
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    // Read once, so every task in the walk is judged against the same moment.
    const QDateTime now = clock.now();
    const IndexedItem* found = nullptr;
    qsizetype count = 0;
    for (const qsizetype at : index.p0s) {
        if (!openP0(index.facts[size_t(at)], now, calendar)) continue;
        // The first open task in list order is the one the block names; the loop runs on only for
        // the count.
        if (!found) found = &snapshot.items()[size_t(at)];
        ++count;
    }
    if (!found) return std::nullopt;
    const IndexedItem& first = *found;
    FileFocusFacts facts(QString::number(count) + QStringLiteral(" #p0 ") +
                             (count == 1 ? QStringLiteral("task") : QStringLiteral("tasks")),
                         QString(), count, first.item.displayText(), first.item.line + 1);
    // The block's own place comes from `p0Key()`, so the first task's file has to be carried
    // separately.
    facts.nextFile = RootPath{first.root, first.item.path};
    facts.p0s = true;
    const Key block = p0Key();
    // Relies on `p0Key()` having a heading, as the optional is dereferenced unchecked.
    return focusBlockItem(block.file.root, block.file.path, 1, *block.heading, std::move(facts));
}

std::vector<IndexedItem> TaskList::p0Tasks(const IndexSnapshot& snapshot,
                                           const std::optional<QDateTime>& since,
                                           const Clock& clock, const Calendar& calendar)
{
    // The file index lists the #p0 tasks in PlainOrder::byFile's order.
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const SnapshotItems& items = snapshot.items();
    const QDateTime now = clock.now();
    std::vector<IndexedItem> result;
    for (const qsizetype at : index.p0s) {
        const TaskListItemFacts& facts = index.facts[size_t(at)];
        const IndexedItem& indexed = items[size_t(at)];
        // The only way in for a done task, since `openP0` rejects it. The bound is inclusive: done
        // exactly at `since` counts. One already done before the first read stays out whatever its
        // date.
        const bool doneSince = since && facts.done && !indexed.doneBeforeFirstRead &&
                               indexed.doneSince && *indexed.doneSince >= *since;
        if (doneSince || openP0(facts, now, calendar)) result.push_back(indexed);
    }
    return result;
}

std::optional<TaskList::EndedBlock> TaskList::endingP0s(const IndexedItem& item,
                                                        const KeptFocus& kept,
                                                        const IndexSnapshot& snapshot,
                                                        const Clock& clock,
                                                        const Calendar& calendar)
{
    // The item must be passed as it stood while still open; once done or snoozed it gives no ended
    // block.
    if (!kept.p0s || !isOpenP0(item.item, clock, calendar)) return std::nullopt;
    const Key own = key(item);
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const QDateTime now = clock.now();
    for (const qsizetype at : index.p0s) {
        if (!openP0(index.facts[size_t(at)], now, calendar)) continue;
        // Another open task means the block goes on. With A and B open, ending A finds B and
        // returns none; with only A open, the loop runs out and the block ends. Comparing keys
        // lets the item's own entry pass.
        if (key(snapshot.items()[size_t(at)]) != own) return std::nullopt;
    }

    const RootPath file{item.root, item.item.path};
    // The item's own project wins, then the one containing its file, then the root with an empty
    // path. For root "/a" that last case gives "/a/" as the joined path below.
    const RootPath project =
        item.project.value_or(snapshot.projectContaining(file).value_or(RootPath{item.root, {}}));
    return EndedBlock{p0Key(), project.root + u'/' + project.path, file, item.item.line, {}};
}

}  // namespace quorlen
