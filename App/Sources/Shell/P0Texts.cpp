#include "Shell/P0Texts.h"

#include "Panel/StatusItemText.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskListFileIndex.h"

namespace quorlen {

StatusItemText::P0s P0Texts::of(const IndexSnapshot& snapshot, const Clock& clock,
                                const Calendar& calendar)
{
    // The snapshot's file index lists its #p0 tasks and bugs (never ideas, tagged headings or
    // tests) with each item's facts, so only those are looked at and none is copied.
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const SnapshotItems& items = snapshot.items();
    const QDateTime now = clock.now();
    StatusItemText::P0s p0;
    for (const qsizetype at : index.p0s) {
        const TaskListItemFacts& facts = index.facts[size_t(at)];
        if (facts.done || facts.isSnoozed(now, calendar)) continue;
        if (++p0.count == 1)
            p0.first = StatusItemText::p0Line(items[size_t(at)].item.displayText());
    }
    return p0;
}

}  // namespace quorlen
