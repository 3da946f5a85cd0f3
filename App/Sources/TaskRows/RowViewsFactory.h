#pragma once

#include "TaskRows/TaskRowViews.h"

namespace quorlen {

class ItemActions;
class PanelState;

// The task row's menus, snooze date picker, open-with entries and refusal line, made from the
// item actions. `actions` and `state` (which may be null) must outlive the rows.
namespace RowViewsFactory {

TaskRowViews make(ItemActions& actions, PanelState* state);

}  // namespace RowViewsFactory

}  // namespace quorlen
