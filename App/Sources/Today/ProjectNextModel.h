#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/TasksHandle.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What a project's page on Today shows of the project's tasks, worked out apart from the
// widgets: the rows of its "Next" section, the link to all of its tasks, and the view keys
// under which the controller keeps each page's held rows apart.
struct ProjectNextModel {
    // One row of the "Next" section, with the group it is drawn in.
    struct Entry {
        TaskListKey key;
        IndexedItem item;
        QString groupID;
    };

    // The shown list's rows, group by group and section by section; folded rows are left out.
    static std::vector<Entry> entries(const TaskList& list);
    // "1 task", else "All <n> tasks".
    static QString tasksLink(qsizetype count);
    static QString draftsLink(qsizetype count);
    static QString copiesLink(qsizetype count);

    // The view keys of the project's "Next" rows, of its whole list while it has a focus, and
    // of the focus detail's list. Each names the watched folder as well as the path: two
    // projects at the top of two watched folders share an empty path, and must not share held
    // rows.
    static QString nextView(const RootPath& project);
    static QString focusPageView(const RootPath& project);
    static QString focusDetailView(const RootPath& project);

    // How many tasks the all-tasks link counts: the open tasks of the project's focus item (or
    // of the project focus block the lists would make for it), else `open`.
    static qsizetype taskCount(TasksHandle tasks, const RootPath& project, qsizetype open);
};

}  // namespace quorlen
