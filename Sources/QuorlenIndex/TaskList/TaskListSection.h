#pragma once

#include "Model/BoxedOptional.h"
#include "Model/Plan.h"
#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListSharedItem.h"
#include "TaskList/TestTally.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// One section of a group: a plan file with its phases, the lines pulled in by a tag, or the
// part of a file under one heading. The task lists call it `TaskList::Section`.
//
// A list of all tasks holds tens of thousands of these, nearly all without a plan, a tests
// tally or a focus heading: those are boxed, so that each section without one carries a
// pointer rather than room for it.
struct TaskListSection {
    QString title;
    RootPath file;
    QString source;              // the file as shown within the group's project
    TaskListSharedItem heading;  // the tagged heading item, when it has one
    std::vector<TaskListSharedItem> rows;
    BoxedOptional<std::vector<Plan::Phase>> phases;  // only for a plan file
    std::optional<qsizetype> currentPhase;
    QSet<qsizetype> openPhases;
    QSet<qsizetype> focusedPhases;
    std::vector<TaskListSharedItem> folded;
    QSet<qsizetype> justFinished;
    bool showsSources = false;  // the section of tagged lines
    BoxedOptional<TestTally> tally;
    BoxedOptional<SectionFocus::Heading> block;
    std::vector<TaskListSharedItem> heldFinished;

    // "plan#<root>/<path>" for a plan, "tagged#<title>" for tagged lines, else
    // "<root>/<path>#<heading line or -1>#<title>".
    QString id() const;
    // It has a heading item and rows, and every row is done.
    bool isDone() const;
    // The done rows in row order, then the held ones.
    std::vector<TaskListSharedItem> finished() const;
    // The index of the phase the item lies in: the last phase at or above its line. Absent
    // without phases, for another file, or above the first phase.
    std::optional<qsizetype> phase(const IndexedItem& item) const;

    bool operator==(const TaskListSection&) const = default;
};

}  // namespace quorlen
