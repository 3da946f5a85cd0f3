#include "TaskRows/RowActionsFactory.h"

#include "Model/Preferences.h"
#include "Tasks/TasksController.h"

#include <QPointer>

namespace quorlen::RowActionsFactory {

TaskRowActions filled(TasksController& tasks, TaskRowActions given)
{
    TaskRowActions actions = std::move(given);
    QPointer<TasksController> controller(&tasks);
    if (!actions.finishRow)
        actions.finishRow = [controller](const IndexedItem& item, const TaskList::Group& home,
                                         const TaskList& shown) {
            if (controller) controller->intents().finishRow(item, home, shown);
        };
    if (!actions.focus)
        actions.focus = [controller](const IndexedItem& item,
                                     const std::optional<IndexedItem>& behind) {
            if (controller) controller->intents().focus(item, behind);
        };
    if (!actions.unfocus)
        actions.unfocus = [controller](const IndexedItem& item) {
            if (controller) controller->intents().unfocus(item);
        };
    if (!actions.isFading)
        actions.isFading = [controller](const IndexedItem& item) {
            return controller && controller->completion().isFading(item);
        };
    if (!actions.isLeavingCard)
        actions.isLeavingCard = [controller](const IndexedItem& item) {
            return controller && controller->completion().isLeavingCard(item);
        };
    if (!actions.peekIndex)
        actions.peekIndex = [controller](const TaskList& shown) -> std::optional<qsizetype> {
            if (!controller) return std::nullopt;
            return controller->focusQueue().peekIndex(shown);
        };
    if (!actions.openTriage)
        actions.openTriage = [controller](const IndexedItem& item) {
            if (controller) controller->intents().openTriage(item);
        };
    if (!actions.sortTriage)
        actions.sortTriage = [controller](const IndexedItem& item, TriageChoice choice) {
            if (controller) controller->intents().sortTriage(item, choice);
        };
    if (!actions.setPickingSnoozeDate)
        actions.setPickingSnoozeDate = [controller](const std::optional<TaskListKey>& key) {
            if (controller) controller->intents().setPickingSnoozeDate(key);
        };
    if (!actions.snoozeFor)
        actions.snoozeFor = [controller] {
            return controller ? controller->preferences().snoozeFor() : SnoozeLength{};
        };
    return actions;
}

}  // namespace quorlen::RowActionsFactory
