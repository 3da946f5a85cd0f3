#pragma once

#include "Model/TriageChoice.h"
#include "Paths/RootPath.h"
#include "Writer/FileChange.h"

#include <QString>

#include <optional>

namespace quorlen {

// What deciding one triage item does to the project's plan file: the earlier decision comes
// out of the plan and the new one goes in. Plain functions of the texts.
namespace CopyTriage {

inline const QString newPlan = QStringLiteral("# Plan\n");

// The plan's text with `previous` taken out and `next` put in; none when the earlier decision
// is no longer in the plan.
std::optional<QString> edited(std::optional<TriageChoice> previous,
                              std::optional<TriageChoice> next, const QString& line,
                              const std::optional<QString>& title,
                              const std::optional<QString>& phase, const QString& text);

struct Sorting {
    std::optional<FileChange> change;  // none when the plan is not touched
    std::optional<QString> phase;      // the copy's phase once decided
    QString title;                     // the write's title
};

// The write for a decision; `plan` is the plan file's text, none when it could not be read
// (then a new plan is made from "# Plan\n").
Sorting sorting(std::optional<TriageChoice> previous, std::optional<TriageChoice> next,
                const QString& line, const std::optional<QString>& title,
                const std::optional<QString>& phase, const RootPath& file,
                const std::optional<QString>& plan);

}  // namespace CopyTriage
}  // namespace quorlen
