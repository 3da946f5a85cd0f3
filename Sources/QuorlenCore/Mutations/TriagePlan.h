#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// The plan-file (PLAN.md) edits behind triaging an idea: a planned idea becomes an open task in
// a phase, an idea kept for later an open task under the Future heading, and a changed choice
// takes the task out again. Phases are level-2 headings; a numbered plan names its phases
// "Phase 1", "Phase 2" and so on. Text in, whole new text out.
namespace TriagePlan {

// The plan's new text and the heading text of the phase the new task went into.
struct Planned {
    QString text;
    QString phase;
    bool operator==(const Planned&) const = default;
};

// Adds "- [ ] " and the line to the phase whose heading text is `joining`, or else to the phase
// the title names; without one a new phase is made.
Planned plan(QStringView line, const std::optional<QString>& title,
             const std::optional<QString>& joining, QStringView text);

// Adds "- [ ] " and the line under the Future heading, making one at the end when there is none.
QString later(QStringView line, QStringView text);

// Takes the task with the line's text out of the plan; when it was the only thing left in the
// phase it was planned into, the phase goes too. With a phase, a matching task in that phase is
// preferred to one elsewhere. None when no task of the plan matches.
std::optional<QString> removing(QStringView line, const std::optional<QString>& phase,
                                QStringView text);

// "Phase " and the phase number, or else the heading's label.
QString record(QStringView heading);

// The number of a heading whose label begins with "Phase", blanks and digits.
std::optional<qint64> phaseNumber(QStringView heading);

}  // namespace TriagePlan
}  // namespace quorlen
