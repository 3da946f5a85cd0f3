/*
 * Works out when an item last changed, as a number of milliseconds or as the date itself. `number`
 * and `moment` weigh the same things in the same order: the open moment alone when there is one,
 * else the earlier of the row's own moment and its file's change date. `before` tries the number
 * first and falls back on the dates. The positions passed in index both the snapshot's items and
 * the file index's facts, so the two must belong together, and both are held by reference.
 */
#include "TaskList/TaskListLineChanges.h"

namespace quorlen {

TaskListLineChanges::TaskListLineChanges(const IndexSnapshot& snapshot,
                                         const TaskListFileIndex& files)
    : m_snapshot(snapshot), m_files(files)
{
}

const TaskListLineChanges::File& TaskListLineChanges::file(qsizetype at) const
{
    // Sized once for all files, so references handed out by earlier calls stay valid.
    if (m_known.empty()) m_known.resize(m_files.files.size());
    const auto number = size_t(m_files.file(at));
    File& known = m_known[number];
    if (!known.looked) {
        // Set before the lookup, so a file without a date is not looked up again either.
        known.looked = true;
        if (const QDateTime* found = m_snapshot.changed().find(m_files.files[number])) {
            known.date = found;
            // An invalid date leaves `date` set and `ms` empty, which `number` reports as not
            // exact.
            if (found->isValid()) known.ms = found->toMSecsSinceEpoch();
        }
    }
    return known;
}

const OptionalDateTime* TaskListLineChanges::seen(qsizetype at) const
{
    const IndexedItem& row = m_snapshot.items()[size_t(at)];
    const TaskListItemFacts& facts = m_files.facts[size_t(at)];
    if (facts.seenSince) return &row.seenSince;
    if (!facts.doneBeforeFirstRead && facts.doneSince) return &row.doneSince;
    return nullptr;
}

std::optional<std::optional<qint64>> TaskListLineChanges::seenMs(qsizetype at) const
{
    const TaskListItemFacts& facts = m_files.facts[size_t(at)];
    // `in_place` fills the outer optional even when the inner one is empty, keeping an invalid
    // moment apart from a missing one.
    if (facts.seenSince)
        return std::optional<std::optional<qint64>>(std::in_place, facts.seenSinceMs());
    if (!facts.doneBeforeFirstRead && facts.doneSince)
        return std::optional<std::optional<qint64>>(std::in_place, facts.doneSinceMs());
    return std::nullopt;
}

TaskListLineChanges::Number TaskListLineChanges::number(qsizetype at) const
{
    const TaskListItemFacts& facts = m_files.facts[size_t(at)];
    if (facts.openSince) return {facts.openSinceValid, facts.openSinceMs()};
    const std::optional<std::optional<qint64>> seen = seenMs(at);
    if (seen && !*seen) return {false, std::nullopt};
    const File& changed = file(at);
    if (changed.date && !changed.ms) return {false, std::nullopt};
    if (!seen) return {true, changed.ms};
    if (!changed.date) return {true, *seen};
    // With the row seen at 5000 and the file changed at 3000, the answer is 3000.
    return {true, std::min(**seen, *changed.ms)};
}

std::optional<QDateTime> TaskListLineChanges::moment(qsizetype at) const
{
    const TaskListItemFacts& facts = m_files.facts[size_t(at)];
    if (facts.openSince) return m_snapshot.items()[size_t(at)].openSince;
    // `seen` and `seenMs` test the same facts in the same order, so a non-null pointer here means
    // `seenMs` has a value to dereference below. Change them together.
    const OptionalDateTime* seen = this->seen(at);
    const File& changed = file(at);
    if (!seen) return changed.date ? std::optional(*changed.date) : std::nullopt;
    if (!changed.date) return *seen;
    // As std::min: the file's date only when it is strictly earlier.
    const std::optional<qint64> ms = *seenMs(at);
    const bool fileFirst = ms && changed.ms ? *changed.ms < *ms : *changed.date < **seen;
    return fileFirst ? *changed.date : **seen;
}

bool TaskListLineChanges::before(qsizetype at, const QDateTime& limit,
                                 const std::optional<qint64>& limitMs) const
{
    if (limitMs) {
        const Number known = number(at);
        // An item without a moment is before no limit, and one exactly at the limit is not before
        // it.
        if (known.exact) return known.ms && *known.ms < *limitMs;
    }
    const std::optional<QDateTime> changed = moment(at);
    return changed && *changed < limit;
}

}  // namespace quorlen
