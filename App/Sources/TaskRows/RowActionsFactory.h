#pragma once

#include "TaskRows/TaskRowActions.h"
#include "Tasks/TasksHandle.h"

namespace quorlen {

// What a task row reaches for that its host gave no stand-in: the Tasks intents, the state they
// change and the snooze length setting. Every host of task rows fills its actions here, so
// a row ticks, focuses, sorts and picks a date alike wherever it stands. The rows hold the
// state weakly: once the controller is gone they do nothing.
namespace RowActionsFactory {

TaskRowActions filled(TasksHandle tasks, TaskRowActions given = {});

}  // namespace RowActionsFactory

}  // namespace quorlen
