#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Model/TriageRecord.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What a triage copy's open tile says, worked out from the copy alone each time it draws: the
// count of items left to sort and its bar, the width the numbers align to, which items fold and
// to what, the line under the card and whether there is a summary to copy.
namespace TriageCardText {

// The items without a decision.
qsizetype unsorted(const ClipboardEntry& entry);
// "3 to sort", or "All sorted" once nothing is left.
QString header(qsizetype unsorted);
// The sorted share of the items; an empty list is an empty bar.
double fraction(qsizetype count, qsizetype unsorted);
// As many "0" as the widest number has digits, and a full stop: the number column's width.
QString numberTemplate(const std::vector<TriageList::Item>& items);
// A decided item folds until it is opened again.
bool folded(const ClipboardEntry& entry, qsizetype index);
// What a folded item says it became: planned into the copy's phase ("Plan" without one),
// later, or dropped.
TriageRecord record(TriageChoice choice, const std::optional<QString>& phase);
QString noteLabel(qint64 number);

// The decisions that wrote to the plan file: Plan and Later, not Drop.
qsizetype written(const TriageList::Decisions& decided);
// The line under the card, and the label of the menu that files the copy under a project
// when it shows.
struct Status {
    QString text;
    std::optional<QString> menu;
    bool operator==(const Status&) const = default;
};
Status status(const ClipboardEntry& entry, bool hasPlanFile);
inline const QString menuHelp = QStringLiteral("The project whose PLAN.md Plan and Later write to");
// A summary has something to say once an item is decided or carries a note.
bool summaryEnabled(const ClipboardEntry& entry);

}  // namespace TriageCardText

}  // namespace quorlen
