/*
 * Sets up the Tasks log category; its debug lines are off by default.
 */
#include "Tasks/TasksLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcTasks, "quorlen.tasks", QtInfoMsg)

}  // namespace quorlen
