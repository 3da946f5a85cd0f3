/*
 * Works out the texts and numbers of a triage tile from the values passed in, keeping no state.
 * The count from unsorted feeds both header and fraction, while written decides which line and
 * menu status gives.
 */
#include "Clipboard/TriageCardText.h"

#include "Mutations/TriagePlan.h"
#include "Settings/KeyText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::TriageCardText {

// Looks up each item's index instead of subtracting the size of the decisions, so a decision for
// an index outside the list does not count.
qsizetype unsorted(const ClipboardEntry& entry)
{
    if (!entry.triage) return 0;
    const auto count = qsizetype(entry.triage->items.size());
    qsizetype left = 0;
    for (qsizetype index = 0; index < count; ++index)
        if (!entry.decided.contains(index)) ++left;
    return left;
}

QString header(qsizetype unsorted)
{
    if (unsorted > 0) return u"%1 to sort"_s.arg(unsorted);
    return u"All sorted"_s;
}

double fraction(qsizetype count, qsizetype unsorted)
{
    // With 8 items and 2 left this gives 0.75. An empty list divides 0 by 1 rather than by 0.
    return double(count - unsorted) / double(count > 0 ? count : 1);
}

QString numberTemplate(const std::vector<TriageList::Item>& items)
{
    qsizetype digits = 1;
    // Numbers 7 and 12 give "00.". A minus sign is left out of the count, so -5 counts as one
    // digit.
    for (const auto& item : items)
        digits =
            std::max(digits, QString::number(item.number < 0 ? -item.number : item.number).size());
    return QString(digits, u'0') + u'.';
}

bool folded(const ClipboardEntry& entry, qsizetype index)
{
    return entry.decided.contains(index) && !entry.unfolded.contains(int(index));
}

TriageRecord record(TriageChoice choice, const std::optional<QString>& phase)
{
    switch (choice) {
        case TriageChoice::later:
            return TriageRecord::later();
        case TriageChoice::drop:
            return TriageRecord::dropped();
        case TriageChoice::plan:
            break;
    }
    return TriageRecord::planned(phase ? TriagePlan::record(*phase) : u"Plan"_s);
}

QString noteLabel(qint64 number)
{
    return u"Note on %1"_s.arg(number);
}

qsizetype written(const TriageList::Decisions& decided)
{
    return std::ranges::count_if(decided, [](const auto& decision) {
        return decision.second == TriageChoice::plan || decision.second == TriageChoice::later;
    });
}

Status status(const ClipboardEntry& entry, bool hasPlanFile)
{
    const qsizetype count = written(entry.decided);
    Status status;
    if (!hasPlanFile)
        status.text = u"Not filed under a project yet, for Plan and Later:"_s;
    else if (count == 0)
        status.text =
            u"Each choice writes as you pick it. "_s + KeyText::key(u"Z"_s) + u" takes it back."_s;
    else
        status.text = QString::number(count) + u" written to PLAN.md"_s;
    // The menu goes away once a decision has been written. Before that it shows when there is no
    // plan file, or when the copy was filed by hand and may still be moved.
    if (count == 0 && (!hasPlanFile || entry.filedByHand))
        status.menu = entry.project ? u"Move\u2026"_s : u"File Under\u2026"_s;
    return status;
}

bool summaryEnabled(const ClipboardEntry& entry)
{
    // A note that is present but empty does not count.
    return !entry.decided.empty() || std::ranges::any_of(entry.notes, [](const auto& note) {
        return !note.second.isEmpty();
    });
}

}  // namespace quorlen::TriageCardText
