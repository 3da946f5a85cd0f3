/*
 * Stores only addresses, so the controller's state and intents must outlive the handle.
 */
#include "Tasks/TasksHandle.h"

#include "Tasks/TasksController.h"

namespace quorlen {

TasksHandle::TasksHandle(const TasksController& tasks)
    : m_state(&tasks.state()), m_intents(&tasks.intents())
{
}

}  // namespace quorlen
