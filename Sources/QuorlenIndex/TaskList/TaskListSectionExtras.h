#pragma once

#include "Model/Plan.h"
#include "Parsers/SectionFocusHeading.h"
#include "TaskList/TaskListSharedItem.h"
#include "TaskList/TestTally.h"

#include <QSet>

#include <optional>
#include <vector>

namespace quorlen {

// What only a few sections of a list have: a plan file's phases and their states, a tests
// file's tally, a focused heading, and rows folded away or held once done. A section keeps it
// apart (see `TaskListSection`), so that the many sections without any carry one pointer.
struct TaskListSectionExtras {
    std::optional<std::vector<Plan::Phase>> phases;  // only for a plan file
    std::optional<qsizetype> currentPhase;
    QSet<qsizetype> openPhases;
    QSet<qsizetype> focusedPhases;
    std::vector<TaskListSharedItem> folded;
    QSet<qsizetype> justFinished;
    std::optional<TestTally> tally;
    std::optional<SectionFocus::Heading> block;
    std::vector<TaskListSharedItem> heldFinished;

    bool operator==(const TaskListSectionExtras&) const = default;
};

}  // namespace quorlen
