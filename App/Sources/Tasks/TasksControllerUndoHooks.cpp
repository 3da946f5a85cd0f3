#include "Tasks/TasksController.h"

namespace quorlen {

// An undo holds the shown list still until the read-back says which rows it changed.
void TasksController::holdForUndo(const TaskList& shown)
{
    holdInPlace(shown, std::nullopt);
}

void TasksController::leaveForReset()
{
    leave();
}

}  // namespace quorlen
