#pragma once

#include "TaskList/TaskList.h"
#include "TaskRows/TaskGroupPieces.h"
#include "Tasks/TasksHandle.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quorlen {

class PanelState;

// The heading of a section in a group's card: a plan file's section as a plan section with
// its phases, any other as an item section with the cards that open under it (the focus block
// question, the new test round card, the failed tests of a test file).
namespace GroupSectionLine {

// Makes the task row of an item of the group and section.
using RowMaker = std::function<QWidget*(const IndexedItem& item, const TaskList::Group& group,
                                        const TaskList::Section& section)>;

// The heading's title: the section's, marked " #focus" when its block heading is the focus
// and the title does not carry the mark yet.
QString title(const TaskList::Section& section);

// Whether the failed tests line goes under this section: the panel shows the tests file, the
// section's tally counts a failure, and no earlier tallied section of the group has its file.
bool offersFailedTests(const TaskList::Group& group, const TaskList::Section& section,
                       const PanelState* state);

// What of a plan section opened since it was last drawn.
struct PlanOpening {
    QSet<qsizetype> phases;
    bool fold = false;
};

QWidget* make(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
              const TaskList::Section& section, PanelState* state, TasksHandle tasks,
              const TaskGroupPieces& pieces, const RowMaker& rows, const PlanOpening& opening = {});

// Points an item section line made by `make` at the same section of a newer list, when it
// draws alike from it (its title, source, marks, tally and the entries its menus offer): its
// actions then act on the newer list. False, and nothing changed, otherwise; a plan section is
// always made again.
bool retarget(QWidget* view, std::shared_ptr<const TaskList> list, const TaskList::Group& group,
              const TaskList::Section& section, TasksHandle tasks);

}  // namespace GroupSectionLine

}  // namespace quorlen
