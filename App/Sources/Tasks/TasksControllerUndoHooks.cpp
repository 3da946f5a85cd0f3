#include "Tasks/TasksController.h"

namespace quorlen {

// The completion hold lives with the hold-and-leave steps; until those are joined here, an
// undo holds nothing still and a reset only lets a held list go.
void TasksController::holdForUndo(const TaskList&) {}

void TasksController::leaveForReset()
{
    assign(m_hold, std::optional<Hold>(), &TasksController::listInputsChanged);
}

}  // namespace quorlen
