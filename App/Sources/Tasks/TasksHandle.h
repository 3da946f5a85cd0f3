#pragma once

namespace quorlen {

class TaskIntents;
class TasksController;
class TasksState;

// What a row, card or page of the task lists holds of the Tasks side: the state it reads and
// the intents it calls, never the controller. Composition code and tests hand a view the
// controller and the view keeps only these two; a stand-in may give its own intents.
class TasksHandle {
public:
    // Implicit on purpose: wherever a view is made, the controller stands for its two surfaces.
    TasksHandle(const TasksController& tasks);  // NOLINT(google-explicit-constructor)
    TasksHandle(const TasksState& state, TaskIntents& intents)
        : m_state(&state), m_intents(&intents)
    {
    }

    const TasksState& state() const { return *m_state; }
    TaskIntents& intents() const { return *m_intents; }

private:
    const TasksState* m_state;
    TaskIntents* m_intents;
};

}  // namespace quorlen
