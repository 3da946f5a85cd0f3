#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/SearchQuery.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/ClearFinished.h"
#include "TaskList/FocusPrompts.h"
#include "TaskList/KeptFocus.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskListBudget.h"
#include "TaskList/TaskListEndedBlock.h"
#include "TaskList/TaskListKey.h"
#include "TaskList/TaskListPick.h"
#include "TaskList/TaskListScope.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

namespace quorlen {

// Everything one build of a task list reads besides the snapshot: the Tasks controller's view
// state for one list. The task lists call it `TaskList::Request`.
struct TaskListRequest {
    TaskListScope scope;
    bool tasks = true;  // todo and bug rows (and triage outside Today); also the focus candidates
    bool ideas = false;
    SearchQuery search;                    // empty: no search
    QSet<TaskListKey> keep;                // finished while in view: they stay and count as today's
    std::optional<TaskListBudget> budget;  // Today's rows per project and in all; none: no budget
    QSet<QString> opened;                  // group ids opened beyond their budget
    bool foldOpen = false;                 // the fold of groups the budget held back is open
    QSet<TaskListKey> heldBefore;          // done rows the previous list held back
    QSet<TaskListKey> setToday;
    std::optional<TaskListKey> carried;  // the focus carried over from the previous list
    std::vector<FocusPrompts::Placement> queue;
    std::vector<TaskListKey> skipped;     // in skip order
    std::optional<IndexedItem> finished;  // just finished, for the next-focus offer
    bool fromRow = false;                 // finished from a row rather than the focus card
    std::optional<TaskListEndedBlock> ended;
    QSet<TaskListKey> notNow;
    ClearFinished clearFinished = ClearFinished::fiveMinutes;
    QSet<TaskListKey> rolledBack;  // done lines kept past their roll-off
    QHash<RootPath, QHash<QString, bool>> phaseStates;
    std::optional<ShowFile> files;  // only plan, tests or bugs files
    KeptFocus kept;
    std::optional<TaskListPick> pick;
    std::optional<RootPath> within;  // the project a pick is limited to
    // Files being edited with their last change; none: worked out from the snapshot.
    std::optional<QHash<RootPath, QDateTime>> editing;
    QDateTime now;      // the time of the build
    Calendar calendar;  // the user's calendar
    // The present, for the few checks that look at it (focusable items, snoozes of focus
    // candidates and of the offered next line) when it is not `now`; none: `now`. Read once
    // per build.
    const Clock* clock = nullptr;
    // Raised by the caller once the list is no longer wanted (a newer one was asked for): the
    // build stops at its next stage and returns an unfinished list, which the caller drops.
    // Null: the build runs to its end.
    const std::atomic<bool>* stop = nullptr;
};

}  // namespace quorlen
