/*
 * Completes a set of row callbacks: one that the caller left empty gets a default that acts on the
 * Tasks state or its intents, and one already set stays as given. The defaults look at a weak
 * pointer to the state when they are called, not when they are made, so they may be kept longer
 * than the state.
 */
#include "TaskRows/RowActionsFactory.h"

#include "Model/Preferences.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksState.h"

#include <QPointer>

namespace quorlen::RowActionsFactory {

// `reduceMotion` is not filled here: `TaskGroupLines` sets it from its own pieces after this call.
TaskRowActions filled(TasksHandle tasks, TaskRowActions given)
{
    TaskRowActions actions = std::move(given);
    QPointer<const TasksState> controller(&tasks.state());
    // This pointer is bare and is used only after the check that the state is alive, so the
    // intents must live at least as long as the state.
    TaskIntents* intents = &tasks.intents();
    if (!actions.finishRow)
        actions.finishRow = [controller, intents](const IndexedItem& item,
                                                  const TaskList::Group& home,
                                                  const TaskList& shown) {
            if (controller) intents->finishRow(item, home, shown);
        };
    if (!actions.focus)
        actions.focus = [controller, intents](const IndexedItem& item,
                                              const std::optional<IndexedItem>& behind) {
            if (controller) intents->focus(item, behind);
        };
    if (!actions.unfocus)
        actions.unfocus = [controller, intents](const IndexedItem& item) {
            if (controller) intents->unfocus(item);
        };
    if (!actions.isFading)
        actions.isFading = [controller, intents](const IndexedItem& item) {
            // Once the state is gone the answer is false, and the completion is not asked.
            return controller && controller->completion().isFading(item);
        };
    if (!actions.isLeavingCard)
        actions.isLeavingCard = [controller, intents](const IndexedItem& item) {
            return controller && controller->completion().isLeavingCard(item);
        };
    if (!actions.peekIndex)
        actions.peekIndex = [controller,
                             intents](const TaskList& shown) -> std::optional<qsizetype> {
            if (!controller) return std::nullopt;
            return controller->focusQueue().peekIndex(shown);
        };
    if (!actions.openTriage)
        actions.openTriage = [controller, intents](const IndexedItem& item) {
            if (controller) intents->openTriage(item);
        };
    if (!actions.sortTriage)
        actions.sortTriage = [controller, intents](const IndexedItem& item, TriageChoice choice) {
            if (controller) intents->sortTriage(item, choice);
        };
    if (!actions.setPickingSnoozeDate)
        actions.setPickingSnoozeDate = [controller,
                                        intents](const std::optional<TaskListKey>& key) {
            if (controller) intents->setPickingSnoozeDate(key);
        };
    if (!actions.snoozeFor)
        actions.snoozeFor = [controller, intents] {
            // The setting is read at each call, so a changed snooze length counts without filling
            // the actions again.
            return controller ? controller->preferences().snoozeFor() : SnoozeLength{};
        };
    return actions;
}

}  // namespace quorlen::RowActionsFactory
