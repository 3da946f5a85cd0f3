#include "TaskList/TaskList.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListLineChanges.h"

#include <algorithm>
#include <functional>

namespace quorlen {

namespace {

// 48 hours: a #p0 or #p1 row changed longer ago than this shows its age.
constexpr qint64 kTopAgeSeconds = 172800;

// How many rows ahead picking fetches a row's item.
constexpr size_t kAhead = 4;

// Where a row without a snooze day sorts among waking rows: after every real day.
constexpr SnoozeDay kLastDay{9999, 12, 31};

// For a done line the moment it was first seen done (none when it was done before its folder's
// first read); for an open line the moment it first appeared. Null for none.
const QDateTime* newDate(const IndexedItem& row)
{
    if (row.item.status == ItemStatus::done) {
        if (row.doneBeforeFirstRead || !row.doneSince) return nullptr;
        return &*row.doneSince;
    }
    return row.openSince ? &*row.openSince : nullptr;
}

// Earlier first; no date sorts before every date.
bool earlier(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!b) return false;
    if (!a) return true;
    return *a < *b;
}

// A row's sort moment as milliseconds since the epoch; none sorts first. Not `exact` when the
// moment is not valid: only the dates themselves order those.
using Number = TaskListLineChanges::Number;

Number numberOf(const QDateTime* date)
{
    if (!date) return {};
    if (!date->isValid()) return {false, std::nullopt};
    return {true, date->toMSecsSinceEpoch()};
}

// The rows of a section with what picking reads of each: its position among the snapshot's
// items (-1 for a row of its own), whose facts then tell without reading the row.
class PickedRows {
public:
    explicit PickedRows(const IndexSnapshot& snapshot) : m_snapshot(snapshot) {}

    qsizetype positionOf(const IndexedItem& row) const
    {
        return m_snapshot.items().positionOf(&row);
    }
    const TaskListItemFacts& facts(qsizetype at) const { return files().facts[size_t(at)]; }
    const TaskListLineChanges& lines() const
    {
        if (!m_lines) m_lines.emplace(m_snapshot, files());
        return *m_lines;
    }

    // The new moment as a number.
    Number newNumber(const IndexedItem& row, qsizetype at) const
    {
        if (at < 0) return numberOf(newDate(row));
        const TaskListItemFacts& known = facts(at);
        if (known.done) {
            if (known.doneBeforeFirstRead || !known.doneSince) return {};
            return {known.doneSinceValid, known.doneSinceMs()};
        }
        if (!known.openSince) return {};
        return {known.openSinceValid, known.openSinceMs()};
    }
    // TaskList::lineChanged and its number.
    std::optional<QDateTime> lineChanged(const IndexedItem& row, qsizetype at) const
    {
        return at < 0 ? TaskList::lineChanged(row, m_snapshot) : lines().moment(at);
    }
    Number changedNumber(const IndexedItem& row, qsizetype at) const
    {
        if (at >= 0) return lines().number(at);
        const std::optional<QDateTime> date = TaskList::lineChanged(row, m_snapshot);
        return numberOf(date ? &*date : nullptr);
    }
    std::optional<SnoozeDay> snoozeDay(const IndexedItem& row, qsizetype at) const
    {
        if (at < 0) return row.item.snoozeDay();
        const TaskListItemFacts& known = facts(at);
        if (known.snooze != TaskListItemFacts::Snooze::until) return std::nullopt;
        return known.wakes;
    }

private:
    const TaskListFileIndex& files() const
    {
        if (!m_files) m_files = &TaskListFileIndex::of(m_snapshot);
        return *m_files;
    }

    const IndexSnapshot& m_snapshot;
    mutable const TaskListFileIndex* m_files = nullptr;
    mutable std::optional<TaskListLineChanges> m_lines;
};

// The order of the rows by their moments (as positions among them), ties keeping the line
// order and then the given order; `latest` puts the latest first, and rows without a moment
// last. On numbers when every moment is a valid one, else on the dates.
template <class Numbered, class Dated>
std::vector<size_t> byMoment(const std::vector<TaskList::SharedItem>& rows,
                             const std::vector<qsizetype>& at, bool latest, Numbered&& number,
                             Dated&& date)
{
    struct Keyed {
        bool has;
        qint64 ms;
        size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Number known = number(*rows[i], at[i]);
        if (!known.exact) break;
        keyed.push_back({known.ms.has_value(), known.ms.value_or(0), i});
    }
    std::vector<size_t> order;
    order.reserve(rows.size());
    if (keyed.size() == rows.size()) {
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
            if (a.has != b.has || a.ms != b.ms) {
                const Keyed& first = latest ? b : a;
                const Keyed& second = latest ? a : b;
                return second.has && (!first.has || first.ms < second.ms);
            }
            // The rows are read only for a tie.
            const qsizetype x = rows[a.index]->item.line;
            const qsizetype y = rows[b.index]->item.line;
            if (x != y) return x < y;
            return a.index < b.index;
        });
        for (const Keyed& entry : keyed) order.push_back(entry.index);
        return order;
    }
    std::vector<std::pair<std::optional<QDateTime>, size_t>> dated;
    dated.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) dated.emplace_back(date(*rows[i], at[i]), i);
    std::stable_sort(dated.begin(), dated.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return latest ? earlier(b.first, a.first) : earlier(a.first, b.first);
        return rows[a.second]->item.line < rows[b.second]->item.line;
    });
    for (const auto& entry : dated) order.push_back(entry.second);
    return order;
}

// The order of the rows by the days they wake, rows without one after every day; ties keep
// the line order and then the given order.
std::vector<size_t> byWaking(const std::vector<TaskList::SharedItem>& rows,
                             const std::vector<qsizetype>& at, const PickedRows& picked)
{
    std::vector<std::pair<SnoozeDay, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed.emplace_back(picked.snoozeDay(*rows[i], at[i]).value_or(kLastDay), i);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return rows[a.second]->item.line < rows[b.second]->item.line;
    });
    std::vector<size_t> order;
    order.reserve(rows.size());
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
}

// The order the pick shows the rows in, as positions among them; none keeps them as they are.
std::optional<std::vector<size_t>> orderOf(const std::vector<TaskList::SharedItem>& rows,
                                           const std::vector<qsizetype>& at,
                                           TaskList::Pick::Kind kind, const PickedRows& picked)
{
    using Kind = TaskList::Pick::Kind;
    switch (kind) {
        case Kind::fresh:
            return byMoment(
                rows, at, true,
                [&](const IndexedItem& row, qsizetype in) { return picked.newNumber(row, in); },
                [](const IndexedItem& row, qsizetype) {
                    const QDateTime* date = newDate(row);
                    return date ? std::optional(*date) : std::nullopt;
                });
        case Kind::stale:
        case Kind::undated:
            return byMoment(
                rows, at, false,
                [&](const IndexedItem& row, qsizetype in) { return picked.changedNumber(row, in); },
                [&](const IndexedItem& row, qsizetype in) { return picked.lineChanged(row, in); });
        case Kind::waking:
            return byWaking(rows, at, picked);
        case Kind::top:
        case Kind::unsnoozed:
        case Kind::failed:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TaskList::Stamp> stampOf(const IndexedItem& row, qsizetype at,
                                       const TaskList::Pick& pick, const PickedRows& picked,
                                       const QDateTime& now)
{
    using Kind = TaskList::Pick::Kind;
    switch (pick.kind) {
        case Kind::fresh:
            if (const QDateTime* date = newDate(row)) return TaskList::Stamp::time(*date);
            return std::nullopt;
        case Kind::stale:
            if (auto date = picked.lineChanged(row, at))
                return TaskList::Stamp::stale(std::move(*date));
            return std::nullopt;
        case Kind::waking:
            if (const auto day = picked.snoozeDay(row, at)) return TaskList::Stamp::wakes(*day);
            return std::nullopt;
        case Kind::undated:
            if (auto date = picked.lineChanged(row, at)) {
                return *date < pick.staleBefore ? TaskList::Stamp::stale(std::move(*date))
                                                : TaskList::Stamp::age(std::move(*date));
            }
            return std::nullopt;
        case Kind::top:
            if (auto date = picked.lineChanged(row, at)) {
                // Whole seconds would let up to a second more than 48 hours pass.
                if (date->msecsTo(now) > kTopAgeSeconds * 1000)
                    return TaskList::Stamp::age(std::move(*date));
            }
            return std::nullopt;
        case Kind::unsnoozed:
            return TaskList::Stamp::unsnoozed();
        case Kind::failed:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QDateTime> TaskList::lineChanged(const IndexedItem& row,
                                               const IndexSnapshot& snapshot)
{
    if (row.openSince) return row.openSince;
    std::optional<QDateTime> seen = row.seenSince;
    if (!seen && !row.doneBeforeFirstRead) seen = row.doneSince;
    std::optional<QDateTime> changed;
    if (const QDateTime* found = snapshot.changed().find(RowFacts::file(row))) changed = *found;
    if (!seen) return changed;
    if (!changed) return seen;
    return std::min(*seen, *changed);
}

TaskList TaskList::picking(const Pick& pick, const std::optional<RootPath>& within,
                           const IndexSnapshot& snapshot, const QDateTime& now) const&
{
    return TaskList(*this).picking(pick, within, snapshot, now);
}

TaskList TaskList::picking(const Pick& pick, const std::optional<RootPath>& within,
                           const IndexSnapshot& snapshot, const QDateTime& now) &&
{
    TaskList picked = std::move(*this);
    if (within) {
        erase_if(picked.groups, [&](const Group& group) { return group.project != within; });
    }
    // Room for a stamp per row at once, rather than growing the table row by row.
    qsizetype rows = 0;
    for (const Group& group : picked.groups)
        for (const Section& section : group.sections) rows += qsizetype(section.rows.size());
    picked.stamps.reserve(picked.stamps.size() + rows);
    const PickedRows known(snapshot);
    std::vector<qsizetype> at;
    std::vector<std::optional<std::pair<Key, Stamp>>> stamped;
    for (Group& group : picked.groups) {
        for (Section& section : group.sections) {
            // Each row's stamp is worked out in the given order, which follows the snapshot's,
            // and enters the table in the pick's order: of two rows with one key, the later
            // one's stamp stays.
            std::vector<SharedItem>& shown = section.rows;
            at.clear();
            stamped.clear();
            for (size_t index = 0; index < shown.size(); ++index) {
                // The rows lie scattered in memory: a few rows ahead are fetched early.
                if (index + kAhead < shown.size()) {
                    const IndexedItem& ahead = *shown[index + kAhead];
                    __builtin_prefetch(&ahead.item.anchor);
                    __builtin_prefetch(&ahead.doneSince);
                    __builtin_prefetch(&ahead.openSince);
                }
                const IndexedItem& row = *shown[index];
                at.push_back(known.positionOf(row));
                std::optional<Stamp> stamp = stampOf(row, at.back(), pick, known, now);
                if (stamp) {
                    stamped.emplace_back(std::in_place, key(row), std::move(*stamp));
                } else {
                    stamped.emplace_back();
                }
            }
            const auto enter = [&](size_t index) {
                if (std::optional<std::pair<Key, Stamp>>& entry = stamped[index])
                    picked.stamps.emplace(std::move(entry->first), std::move(entry->second));
            };
            if (std::optional<std::vector<size_t>> order =
                    shown.empty() ? std::nullopt : orderOf(shown, at, pick.kind, known)) {
                std::vector<SharedItem> sorted;
                sorted.reserve(shown.size());
                for (const size_t index : *order) {
                    sorted.push_back(std::move(shown[index]));
                    enter(index);
                }
                shown = std::move(sorted);
            } else {
                for (size_t index = 0; index < shown.size(); ++index) enter(index);
            }
        }
        if (pick.kind != Pick::Kind::top) group.focus.reset();
    }
    picked.foldedGroups.clear();
    picked.foldedProjects.clear();
    picked.foldedRows = 0;
    picked.firstFoldedGroup.reset();
    return picked;
}

}  // namespace quorlen
