#pragma once

#include "Paths/RootPath.h"
#include "Rows/FocusPickTarget.h"
#include "TaskList/FailedTests.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskRowActions.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TasksBlock.h"

#include <QWidget>

#include <functional>

namespace quorlen {

// The cards the group lines embed from other parts of the panel, each made by a small factory.
// A factory left empty leaves its card out (the line keeps its layout without it); each
// returns a new widget that the lines take over, or null for nothing.
struct TaskGroupPieces {
    using Action = std::function<void()>;

    // The question where a pending focus block goes, with the current focus.
    std::function<QWidget*(const TasksBlock& block, const IndexedItem& current)> blockPlacement;
    // A project's status in its group header: its health and its plan.
    std::function<QWidget*(const RootPath& project)> groupStatus;
    // The preview controls of a project's site, when it has one.
    std::function<QWidget*(const RootPath& project)> previewDeck;
    // The inline card that renames a project.
    std::function<QWidget*(const RootPath& project)> renameCard;
    // The offer to focus the failed tests of a test file.
    std::function<QWidget*(const FailedTests& failed)> failedTestsLine;
    // One snoozed task of a group; `open` opens its file.
    std::function<QWidget*(const TaskList::Snoozed& entry, Action open)> snoozedLine;
    // The fold of quiet projects.
    std::function<QWidget*(qsizetype count, bool open, Action toggle)> quietFold;
    // A bar filled to `fraction` (0 to 1), `width` points wide (0: as wide as it is laid out).
    std::function<QWidget*(double fraction, int width)> progressBar;

    // What the task rows reach beyond the controller, and the views they show.
    TaskRowActions rowActions;
    TaskRowViews rowViews;
    // The page's pick handler while the user chooses a new focus; empty otherwise.
    FocusPickTarget::Pick pick;
    // The desktop asks for reduced motion now; empty: it does not.
    std::function<bool()> reduceMotion;
};

}  // namespace quorlen
