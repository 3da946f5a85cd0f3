#pragma once

#include "TaskRows/ItemMenu.h"
#include "Tasks/TasksHandle.h"

namespace quorlen {

struct IndexedItem;
struct TaskRowViews;

// What an item's menu reaches outside it (open, the file entries, copy), for a row or line of
// the task lists. The row may be built again while its menu is open, so the entries hold the
// item and the intents, never the row.
class ItemReach final {
public:
    ItemReach() = delete;
    static ItemMenu::Reach of(TasksHandle tasks, const IndexedItem& item,
                              const TaskRowViews& views);
};

}  // namespace quorlen
