/*
 * Sorts an item by early returns, so a triage item tracked elsewhere comes out as tracked, and a
 * done idea as done.
 */
#include "TaskRows/TaskRowForm.h"

namespace quorlen {

TaskRowForm taskRowForm(const Item& item, const std::optional<RootPath>& tracked)
{
    if (tracked) return TaskRowForm::tracked;
    if (item.kind == ItemKind::triage) return TaskRowForm::triage;
    if (item.isDone()) return TaskRowForm::done;
    return item.kind == ItemKind::idea ? TaskRowForm::openIdea : TaskRowForm::openTask;
}

}  // namespace quorlen
