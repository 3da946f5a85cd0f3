#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListLayout.h"
#include "TaskList/TaskListRow.h"
#include "TaskList/TaskListSection.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The section cut of a group from rows that are already chosen, for callers that know each
// row's place and priority. `TaskList::sections` gives the same sections.
namespace TaskListSectioning {

// The group's items, asked for only when a tests file's tally needs them.
using Everything = std::function<const std::vector<IndexedItem>&()>;

// The sections in first-seen order, before ranking. `rows` are the shown rows (no tagged
// headings), `everything` gives the group's items, `headings` the tagged headings among them.
std::vector<TaskListSection> cut(std::vector<TaskListRow> rows, const Everything& everything,
                                 const std::vector<IndexedItem>& headings,
                                 const std::optional<RootPath>& project,
                                 const TaskListLayout& layout);

// The sections in shown order; the section of `raising` goes first. With `finishedOnly` the
// sections keep only their done rows (in the same order), for callers that look at no other.
// Once `stop` is raised the cut ends early with no sections (its caller drops the list).
std::vector<TaskListSection> ranked(std::vector<TaskListRow> rows, const Everything& everything,
                                    const std::vector<IndexedItem>& headings,
                                    const std::optional<RootPath>& project,
                                    const std::optional<IndexedItem>& raising,
                                    const TaskListLayout& layout, bool finishedOnly = false,
                                    const std::atomic<bool>* stop = nullptr);

}  // namespace TaskListSectioning
}  // namespace quorlen
