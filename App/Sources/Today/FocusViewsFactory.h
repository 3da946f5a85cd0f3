#pragma once

#include "Today/FocusViews.h"

namespace quorlen {

class ItemActions;
class PanelState;
class TasksController;

// The focus lead's and the #p0 card's views as the Today page draws them: the slim focus line,
// the stack box, the tick-all question, the focus menu, the refusal line, the placement
// question and the #p0 card's task rows with their source lines. `tasks`, `actions` and
// `state` (which may be null) must outlive the views.
namespace FocusViewsFactory {

FocusViews make(TasksController& tasks, ItemActions& actions, PanelState* state);

}  // namespace FocusViewsFactory

}  // namespace quorlen
