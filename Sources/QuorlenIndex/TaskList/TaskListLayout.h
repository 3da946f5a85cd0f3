#pragma once

#include "Model/Plan.h"
#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"
#include "Snapshot/FileTable.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// What a list knows about its scope's plan file and the items pulled into the project by
// tags. The task lists call it `TaskList::Layout`; the empty layout (the default) has no plan
// and empty maps.
struct TaskListLayout {
    std::optional<RootPath> planFile;  // set only together with `plan`
    std::optional<Plan> plan;
    // Items pulled in by a category tag on their own line, with that tag (lower case, no "#").
    QHash<TaskListKey, QString> tagged;
    // Items pulled in only through an inherited tag, with the name of the place they live in.
    QHash<TaskListKey, QString> claimed;
    // The user's stored choice per phase name: true open, false closed.
    QHash<QString, bool> phaseStates;
    FileTable<QList<SectionFocus::Heading>> headings;
    // Files being edited, with their change time.
    QHash<RootPath, QDateTime> editing;

    // A project's layout: its plan (when PLAN.md has phases), `tagged` and `claimed`; the
    // other maps empty.
    static TaskListLayout make(const RootPath& project, const IndexSnapshot& snapshot);

    // The index of the plan phase the item sits in (the last phase at or above its line); none
    // outside the plan file or above the first phase.
    std::optional<qsizetype> phase(const IndexedItem& item) const;
    // The first phase that is not complete.
    std::optional<qsizetype> currentPhase() const;
    // The phases shown open: the stored choice by name, else the current and focused phases.
    QSet<qsizetype> openPhases() const;
    // The phases whose heading carries #focus.
    QSet<qsizetype> focusedPhases() const;

    bool operator==(const TaskListLayout&) const = default;
};

}  // namespace quorlen
