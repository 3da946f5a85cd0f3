/*
 * Makes the callbacks with which a task row gets its menus, date picker and refusal line. They
 * hold bare pointers to the item actions and the panel state and build a new menu or widget at
 * each call, so what they show comes from the moment of the call.
 */
#include "TaskRows/RowViewsFactory.h"

#include "TaskRows/ItemActions.h"
#include "TaskRows/ItemMenu.h"
#include "TaskRows/OpenWithMenu.h"
#include "TaskRows/RefusalLine.h"
#include "TaskRows/SnoozeDatePicker.h"
#include "TaskRows/SnoozeMenuItems.h"

namespace quorlen::RowViewsFactory {

TaskRowViews make(ItemActions& actions, PanelState* state)
{
    ItemActions* use = &actions;
    TaskRowViews views;
    views.itemMenu = [use](const IndexedItem& item, const std::optional<IndexedItem>& focus,
                           TaskRowViews::Action toggle) {
        // The `ItemMenu` is gone when this statement ends, so the menu it returns must not refer
        // back to it.
        return ItemMenu(item, *use, focus, std::move(toggle)).menu();
    };
    // Outside the item menu the snooze choices carry no key: the hint " · S" names it instead.
    views.snoozeMenu = [use](std::function<void(std::optional<SnoozeDay>)> snooze,
                             TaskRowViews::Action pickDate) {
        auto menu = std::make_unique<QMenu>();
        SnoozeMenuItems(std::move(snooze), std::move(pickDate), false)
            .addTo(*menu, use->snoozeContext());
        return menu;
    };
    views.snoozeDatePicker = [use](std::function<void(std::optional<SnoozeDay>)> done) {
        // Read at each opening, so that the picker counts its days from the present moment.
        const SnoozeContext context = use->snoozeContext();
        // Made without a parent: whoever receives the picker has to place, show and delete it.
        auto* picker = new SnoozeDatePicker(std::move(done), context.now, context.calendar);
        picker->makePopup();
        return picker;
    };
    views.openWith = [use](QMenu& menu, const QUrl& url) { OpenWithMenu(url, *use).addTo(menu); };
    views.showInFileManager = [use](const QUrl& url) { use->showInFileManager(url); };
    views.refusalLine = [use, state](const RefusalText& text) {
        return new RefusalLine(text, *use, state);
    };
    return views;
}

}  // namespace quorlen::RowViewsFactory
