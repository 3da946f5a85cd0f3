#pragma once

#include "Model/TriageChoice.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/SnoozeLength.h"
#include "TaskList/TaskList.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace quorlen {

// What a task row asks of the Tasks controller beyond the operations it calls on it directly:
// ticking, focusing, the leave and peek state, triage answers and the snooze date being picked.
// Each is a function so the rows can be driven by a stand-in; one left empty does nothing (a
// query left empty answers no).
struct TaskRowActions {
    // Ticks the row in its home group of the list.
    std::function<void(const IndexedItem& item, const TaskList::Group& home, const TaskList& list)>
        finishRow;
    // Makes the item the focus, behind the home group's current focus when there is one.
    std::function<void(const IndexedItem& item, const std::optional<IndexedItem>& behind)> focus;
    std::function<void(const IndexedItem& item)> unfocus;
    // The row is being let go in an ordinary group, or from the #p0 card.
    std::function<bool(const IndexedItem& item)> isFading;
    std::function<bool(const IndexedItem& item)> isLeavingCard;
    // The index in the list's focus queue that is being peeked at.
    std::function<std::optional<qsizetype>(const TaskList& list)> peekIndex;
    // Shows a sorted triage item's chips again; records a triage answer in its file.
    std::function<void(const IndexedItem& item)> openTriage;
    std::function<void(const IndexedItem& item, TriageChoice choice)> sortTriage;
    // Opens (a key) or closes (none) the snooze date picker of a row.
    std::function<void(const std::optional<TaskListKey>& key)> setPickingSnoozeDate;
    // The controller state those actions change, read through the same stand-in when one is
    // given; left empty, the controller's own fields are read.
    std::function<bool(const TaskListKey& key)> triageOpened;
    std::function<std::optional<TaskListKey>()> pickingSnoozeDate;
    std::function<std::optional<TaskListKey>()> confirmingFocus;
    // The snooze length setting, read each time the snooze choice is built.
    std::function<SnoozeLength()> snoozeFor;
    // The desktop asks for reduced motion now.
    std::function<bool()> reduceMotion;
};

}  // namespace quorlen
