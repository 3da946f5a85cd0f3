/*
 * Picks rows and groups for the building of a task list: open tasks to offer after a block has
 * ended, done rows that a regrouped list has and the shown one lacks, and the group that takes a
 * heading or failed tests. Apart from the snapshot and the arguments nothing is read, and no state
 * is kept between calls. Group and position lookups settle on the first match, so the order of the
 * lists passed in decides the result.
 */
#include "TaskList/MomentClock.h"
#include "TaskList/TaskList.h"

#include "Mutations/SectionFocus.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/RowFacts.h"

#include <algorithm>

namespace quorlen {

namespace {

bool holdsItemOf(const TaskList::Placed& placed, const RootPath& file)
{
    return std::any_of(placed.items.begin(), placed.items.end(),
                       [&](const IndexedItem& item) { return RowFacts::inFile(item, file); });
}

}  // namespace

std::vector<IndexedItem> TaskList::offerCandidates(const EndedBlock& ended, const QSet<Key>& notNow,
                                                   const IndexSnapshot& snapshot,
                                                   const QDateTime& now, const Calendar& calendar)
{
    // `isOpenTask` wants a clock; this one is made from `now`, so the check goes by the caller's
    // moment.
    const MomentClock clock(now);
    std::vector<IndexedItem> candidates;
    for (const IndexedItem& item : snapshot.items()) {
        if (!RowFacts::inFile(item, ended.file) || item.item.status != ItemStatus::open) continue;
        // A test line counts only while it has not been run.
        if (!SectionFocus::isOpenTask(item.item, clock, calendar)) continue;
        // Tested last, so a key is made only for lines that passed the other checks.
        if (notNow.contains(key(item))) continue;
        candidates.push_back(item);
    }
    return candidates;
}

// If the regrouped section has A done, B open and C done, and `section` shows C, the result is A.
// Sections are paired by id; without a counterpart nothing is held.
std::vector<TaskList::SharedItem> TaskList::heldFinished(const Section& section,
                                                         const std::vector<Section>& regrouped)
{
    const QString id = section.id();
    const auto counterpart = std::find_if(regrouped.begin(), regrouped.end(),
                                          [&](const Section& other) { return other.id() == id; });
    if (counterpart == regrouped.end()) return {};
    QSet<Key> shown;
    for (const IndexedItem& row : section.rows) shown.insert(key(row));
    std::vector<SharedItem> held;
    for (const SharedItem& row : counterpart->rows) {
        if (row->item.status == ItemStatus::done && !shown.contains(key(row))) held.push_back(row);
    }
    return held;
}

// Complements the overload above: it takes done rows only from sections whose id `own` lacks, so a
// section present in both is not counted here.
std::vector<TaskList::SharedItem> TaskList::heldFinished(const std::vector<Section>& own,
                                                         const std::vector<Section>& regrouped)
{
    QSet<QString> ids;
    for (const Section& section : own) ids.insert(section.id());
    std::vector<SharedItem> held;
    for (const Section& section : regrouped) {
        if (ids.contains(section.id())) continue;
        for (const SharedItem& row : section.rows) {
            if (row->item.status == ItemStatus::done) held.push_back(row);
        }
    }
    return held;
}

// One item of the file on a line within the heading is enough, and the earliest such group wins
// even if later groups hold more of them.
std::optional<size_t> TaskList::groupTaking(const SectionFocus::Heading& heading,
                                            const RootPath& file, const std::vector<Placed>& placed)
{
    for (size_t i = 0; i < placed.size(); ++i) {
        for (const IndexedItem& item : placed[i].items) {
            if (RowFacts::inFile(item, file) && heading.contains(item.item.line)) return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> TaskList::groupTaking(const FailedTests& failed,
                                            const std::vector<Placed>& placed,
                                            const IndexSnapshot& snapshot)
{
    const std::optional<RootPath> project = snapshot.projectContaining(failed.file);
    for (size_t i = 0; i < placed.size(); ++i) {
        // A file inside a project matches by project alone, even when the group holds no item of
        // that file. A file outside any project needs a group without a project that does hold
        // one.
        if (project ? placed[i].project == project
                    : !placed[i].project && holdsItemOf(placed[i], failed.file)) {
            return i;
        }
    }
    return std::nullopt;
}

QHash<qsizetype, IndexedItem> TaskList::firstByPosition(
    const std::vector<std::pair<qsizetype, IndexedItem>>& candidates)
{
    QHash<qsizetype, IndexedItem> first;
    for (const auto& [index, item] : candidates) {
        // The check matters because `insert` replaces an existing value: (3, A), (3, B), (5, C)
        // must give A for 3.
        if (!first.contains(index)) first.insert(index, item);
    }
    return first;
}

// Positions count in the full list, repeats included, so they can have gaps: A, A, B gives A 0 and
// B 2. The order between keys is still that of their first skip.
QHash<TaskList::Key, qsizetype> TaskList::skipPositions(const std::vector<Key>& skipped)
{
    QHash<Key, qsizetype> positions;
    for (size_t i = 0; i < skipped.size(); ++i) {
        if (!positions.contains(skipped[i])) positions.insert(skipped[i], qsizetype(i));
    }
    return positions;
}

}  // namespace quorlen
