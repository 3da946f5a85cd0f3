#pragma once

#include "TaskRows/TaskRowActions.h"

namespace quorlen {

class TasksController;

// What a task row reaches for that its host gave no stand-in: the Tasks controller's own
// operations and the snooze length setting. Every host of task rows fills its actions here, so
// a row ticks, focuses, sorts and picks a date alike wherever it stands. The rows hold the
// controller weakly: once it is gone they do nothing.
namespace RowActionsFactory {

TaskRowActions filled(TasksController& tasks, TaskRowActions given = {});

}  // namespace RowActionsFactory

}  // namespace quorlen
