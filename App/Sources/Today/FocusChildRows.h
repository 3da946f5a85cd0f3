#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// The tasks a focus's detail page lists under the focus, as titled sections. Pure: everything
// it reads is given.
struct FocusChildRows {
    // One titled group of child rows; the title is also its identity among the sections.
    struct ChildSection {
        QString title;
        std::optional<QString> source;  // the caption shown with the title
        RootPath file;                  // the file its heading opens
        std::optional<qint64> line;     // where the heading opens it, counted from 1
        std::vector<IndexedItem> tasks;
        bool operator==(const ChildSection&) const = default;
    };

    // A single task's section: its open todo and bug siblings under the same heading of the
    // same file, by line, with the task itself even when done. Looks at that one file's items
    // through the snapshot's index by file, never at every item.
    static ChildSection ofTask(const IndexedItem& item, const IndexSnapshot& snapshot);

    // The sections of a focus that stands for a block of tasks (`blockTasks`, in block order):
    // the tasks that are open or finished a moment ago (`finished`). The #p0 block groups them
    // by `placeName`; any other block is one section named by its heading or file.
    static std::vector<ChildSection> ofBlock(
        const IndexedItem& item, const std::vector<IndexedItem>& blockTasks,
        const QSet<TaskListKey>& finished,
        const std::function<QString(const IndexedItem&)>& placeName);
};

}  // namespace quorlen
