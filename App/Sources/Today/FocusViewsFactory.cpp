/*
 * Fills a `FocusViews` with closures that build a widget or fill a menu when called. They hold
 * `tasks`, and for the menu `actions`, by reference, and ask for the library, intents or queue at
 * call time. The row views are completed first, because the refusal line and the #p0 rows are
 * taken from them.
 */
#include "Today/FocusViewsFactory.h"

#include "TaskRows/RowActionsFactory.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/TasksController.h"
#include "Today/CardSource.h"
#include "Today/FocusMenu.h"
#include "Today/FocusPlacement.h"
#include "Today/SlimFocus.h"
#include "Today/StackBox.h"
#include "Today/TickAllAsk.h"

#include <QMenu>
#include <QPointer>

namespace quorlen {

FocusViews FocusViewsFactory::make(TasksController& tasks, ItemActions& actions, PanelState* state)
{
    TaskRowViews rowViews = RowViewsFactory::make(actions, state);
    rowViews.cardSource = [&tasks](const IndexedItem& item) {
        return new CardSource(item, tasks.library(), tasks.intents());
    };
    // A placement that `RowViewsFactory` already set is kept; this one only fills the gap.
    if (!rowViews.focusPlacement)
        rowViews.focusPlacement = [&tasks](const IndexedItem& item, const IndexedItem& current) {
            return new FocusPlacement(item, current, tasks.intents());
        };

    FocusViews views;
    views.slimFocus = [&tasks](const IndexedItem& item, bool dim, QWidget* box) -> QWidget* {
        // The box is watched, not owned: if it is deleted before `SlimFocus` asks for it, the
        // closure hands back null instead of a dangling pointer.
        QPointer<QWidget> given(box);
        return new SlimFocus(item, tasks.completion(), tasks.detail(), tasks.intents(), dim, 2,
                             false, [given](QWidget* parent) -> QWidget* {
                                 if (given) given->setParent(parent);
                                 return given;
                             });
    };
    views.stackBox = [](qsizetype open, FocusViews::Action action) -> QWidget* {
        return new StackBox(open, std::move(action));
    };
    views.tickAllAsk = [&tasks](const IndexedItem& item) -> QWidget* {
        return new TickAllAsk(item, tasks.focusQueue(), tasks.intents());
    };
    views.focusMenu = [&tasks, &actions](QMenu& menu, const IndexedItem& item,
                                         FocusViews::Action remove, FocusViews::Action finish) {
        FocusMenu(item, tasks, actions, std::move(remove), std::move(finish)).addTo(menu);
    };
    views.refusalLine = rowViews.refusalLine;
    views.blockPlacement = [&tasks](const TasksFocus::BlockQuestion& question) -> QWidget* {
        return new FocusPlacement(question.block, question.current, tasks.intents());
    };
    // `rowViews` is captured by copy, as the local ends with this call, and only after its
    // `cardSource` and `focusPlacement` are set, or the rows would lack them.
    views.p0Row = [&tasks, rowViews](const std::shared_ptr<const TaskList>& list,
                                     const IndexedItem& item, bool selected) -> QWidget* {
        return new TaskRow(item, tasks, tasks.shownState().wrapped(list), TaskList::p0GroupID(),
                           selected, std::nullopt, RowActionsFactory::filled(tasks), rowViews);
    };
    return views;
}

}  // namespace quorlen
