#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/TasksHold.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Questions asked of a built list alone: which rows it holds, in what order, and where a row
// stands. Pure; they read nothing but their arguments.
namespace quorlen::ListQueries {

// A row of a list with the group it is drawn in; both point into the list (or at the #p0
// group), so walking the rows copies no item.
struct GroupRow {
    const IndexedItem* item = nullptr;
    const TaskList::Group* group = nullptr;
};

// The rows of a completion hold that moved between the held list and a newer one.
struct Moves {
    std::vector<TasksHold::Row> rows;
    std::vector<TasksHold::Row> card;
};

// The rows the keys walk: the #p0 rows with the #p0 group, then every section's rows.
std::vector<GroupRow> keyRows(const TaskList& list);
// How many rows `keyRows` gives, counted without walking them.
qsizetype keyRowCount(const TaskList& list);
// Every row in screen order: the focus, the #p0 rows, then the group rows.
std::vector<IndexedItem> allRows(const TaskList& list);
std::vector<IndexedItem> groupRows(const TaskList& list);
// The group rows, each task once.
std::vector<IndexedItem> listRows(const TaskList& list);
// The keys of the rows new since `previous`; a line whose text changed in place is not new.
QSet<TaskListKey> newRows(const std::vector<IndexedItem>& items,
                          const std::vector<IndexedItem>& previous);
// Where the held row is drawn in the list: "card", or its group, section and index.
std::optional<QString> place(const TasksHold::Row& row, const TaskList& list);
Moves moves(const TasksHold& hold, const TaskList& list);
// The project page a group's name links to; none inside that project's own scope.
std::optional<RootPath> pageLink(const std::optional<RootPath>& project,
                                 const TaskList::Scope& scope);
// The group a row is ticked in: a #p0 row's own group when the list draws one.
const TaskList::Group& home(const IndexedItem& item, const TaskList::Group& group,
                            const TaskList& list);

}  // namespace quorlen::ListQueries
