/*
 * Bundles the callbacks behind an item's menu, capturing copies of the item's data and a pointer
 * to the intents, which must outlive the menu.
 */
#include "TaskRows/ItemReach.h"

#include "Clipboard/CopyText.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksState.h"

namespace quorlen {

ItemMenu::Reach ItemReach::of(TasksHandle tasks, const IndexedItem& item, const TaskRowViews& views)
{
    TaskIntents* acting = &tasks.intents();
    ItemMenu::Reach reach;
    reach.open = [acting, item] {
        acting->open(RootPath{item.root, item.item.path}, item.item.line + 1, item.item.anchor);
    };
    // Looked up once, as the menu is built; an empty result leaves only "Open" of the file
    // entries.
    reach.url = tasks.state().detail().url(RootPath{item.root, item.item.path});
    reach.openWith = views.openWith;
    reach.showInFileManager = views.showInFileManager;
    reach.copy = [acting, text = item.item.displayText(), project = item.project] {
        acting->copy(CopyText::untagged(text), project);
    };
    return reach;
}

}  // namespace quorlen
