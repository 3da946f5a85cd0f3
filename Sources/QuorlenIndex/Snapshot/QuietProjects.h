#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDateTime>
#include <QSet>

#include <utility>
#include <vector>

namespace quorlen {

// The projects nothing has happened in for longer than the stale days and that hold nothing
// urgent: no open, unsnoozed #focus or #p0 item among their located and tagged items. A
// project without a recorded last activity is never quiet.
//
// Whether an item is snoozed changes only when a day begins, so the projects holding nothing
// urgent are worked out once for a day (`of`) and the cut-off by last activity is applied per
// moment (`quiet`), which costs one step per project.
class QuietProjects {
public:
    // The projects with a last activity that hold nothing urgent at `now` in `calendar`.
    static QuietProjects of(const IndexSnapshot& snapshot, const QDateTime& now,
                            const Calendar& calendar);
    // Those last active more than `staleDays` days of 86,400 seconds before `now`.
    QSet<RootPath> quiet(int staleDays, const QDateTime& now) const;

private:
    std::vector<std::pair<RootPath, QDateTime>> m_calm;  // with their last activity
};

// The quiet projects of the snapshot at `now`.
QSet<RootPath> quietProjects(const IndexSnapshot& snapshot, int staleDays, const QDateTime& now,
                             const Calendar& calendar);

}  // namespace quorlen
