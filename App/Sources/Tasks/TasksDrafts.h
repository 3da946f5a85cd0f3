#pragma once

#include "Mutations/TestRoundSummary.h"
#include "Paths/RootPath.h"
#include "Rows/RefusalText.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorlen {

// The new test round being prepared. The Tasks controller calls it
// `TasksController::RoundDraft`.
struct RoundDraft {
    RootPath file;  // the tests file
    QString version;
    bool fromChangelog = false;
    bool clearResults = true;
    TestRound::Summary summary;
    RootPath bugs;  // the bugs file
    bool bugsExists = false;
    QSet<QString> logged;
    QSet<QString> picked;
    std::optional<RefusalText> refusal;
    bool operator==(const RoundDraft&) const = default;
};

// The plan phase being squashed into one line. The Tasks controller calls it
// `TasksController::PhaseSquashDraft`.
struct PhaseSquashDraft {
    RootPath file;
    QString phase;
    qsizetype line = 0;
    QString text;
    qsizetype replaces = 0;
    std::optional<RefusalText> refusal;
    bool operator==(const PhaseSquashDraft&) const = default;
};

// Where a group's add-task row writes. The Tasks controller calls it
// `TasksController::NewTaskTarget`.
struct NewTaskTarget {
    RootPath file;
    bool exists = false;
    bool operator==(const NewTaskTarget&) const = default;
};

// The project whose name is being edited, and whether that started from its group header.
struct RenameTarget {
    RootPath project;
    bool inGroup = false;
    bool operator==(const RenameTarget&) const = default;
};

}  // namespace quorlen
