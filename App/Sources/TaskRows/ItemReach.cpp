#include "TaskRows/ItemReach.h"

#include "Clipboard/CopyText.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TasksController.h"

#include <QPointer>

namespace quorlen {

ItemMenu::Reach ItemReach::of(TasksController& tasks, const IndexedItem& item,
                              const TaskRowViews& views)
{
    QPointer<TasksController> guarded(&tasks);
    ItemMenu::Reach reach;
    reach.open = [guarded, item] {
        if (guarded)
            guarded->requests().open(RootPath{item.root, item.item.path}, item.item.line + 1,
                                     item.item.anchor);
    };
    reach.url = tasks.detail().url(RootPath{item.root, item.item.path});
    reach.openWith = views.openWith;
    reach.showInFileManager = views.showInFileManager;
    reach.copy = [guarded, text = item.item.displayText(), project = item.project] {
        if (guarded) guarded->copy(CopyText::untagged(text), project);
    };
    return reach;
}

}  // namespace quorlen
