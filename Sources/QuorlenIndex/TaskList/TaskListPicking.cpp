#include "TaskList/TaskList.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/RowFacts.h"

#include <algorithm>

namespace quorlen {

namespace {

// 48 hours: a #p0 or #p1 row changed longer ago than this shows its age.
constexpr qint64 kTopAgeSeconds = 172800;

// Where a row without a snooze day sorts among waking rows: after every real day.
constexpr SnoozeDay kLastDay{9999, 12, 31};

// For a done line the moment it was first seen done (none when it was done before its folder's
// first read); for an open line the moment it first appeared.
std::optional<QDateTime> newDate(const IndexedItem& row)
{
    if (row.item.status == ItemStatus::done) {
        return row.doneBeforeFirstRead ? std::nullopt : row.doneSince;
    }
    return row.openSince;
}

// Earlier first; no date sorts before every date.
bool earlier(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!b) return false;
    if (!a) return true;
    return *a < *b;
}

// The rows reordered by their sort values, worked out once per row; ties keep the line order
// and then the given order.
template <class Value, class Before>
void sortBy(std::vector<TaskList::SharedItem>& rows, Value&& value, Before&& before)
{
    using V = decltype(value(*rows.front()));
    std::vector<std::pair<V, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(value(*rows[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return before(a.first, b.first);
        return rows[a.second]->item.line < rows[b.second]->item.line;
    });
    std::vector<TaskList::SharedItem> sorted;
    sorted.reserve(rows.size());
    for (const auto& entry : keyed) sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

void sortRows(std::vector<TaskList::SharedItem>& rows, TaskList::Pick::Kind kind,
              const IndexSnapshot& snapshot)
{
    using Kind = TaskList::Pick::Kind;
    if (rows.empty()) return;
    switch (kind) {
        case Kind::fresh:
            sortBy(rows, newDate, [](const auto& x, const auto& y) { return earlier(y, x); });
            return;
        case Kind::stale:
        case Kind::undated:
            sortBy(
                rows, [&](const IndexedItem& row) { return TaskList::lineChanged(row, snapshot); },
                [](const auto& x, const auto& y) { return earlier(x, y); });
            return;
        case Kind::waking:
            sortBy(
                rows,
                [](const IndexedItem& row) { return row.item.snoozeDay().value_or(kLastDay); },
                [](const SnoozeDay& x, const SnoozeDay& y) { return x < y; });
            return;
        case Kind::top:
        case Kind::unsnoozed:
        case Kind::failed:
            return;
    }
}

std::optional<TaskList::Stamp> stampOf(const IndexedItem& row, const TaskList::Pick& pick,
                                       const IndexSnapshot& snapshot, const QDateTime& now)
{
    using Kind = TaskList::Pick::Kind;
    switch (pick.kind) {
        case Kind::fresh:
            if (const auto date = newDate(row)) return TaskList::Stamp::time(*date);
            return std::nullopt;
        case Kind::stale:
            if (const auto date = TaskList::lineChanged(row, snapshot)) {
                return TaskList::Stamp::stale(*date);
            }
            return std::nullopt;
        case Kind::waking:
            if (const auto day = row.item.snoozeDay()) return TaskList::Stamp::wakes(*day);
            return std::nullopt;
        case Kind::undated:
            if (const auto date = TaskList::lineChanged(row, snapshot)) {
                return *date < pick.staleBefore ? TaskList::Stamp::stale(*date)
                                                : TaskList::Stamp::age(*date);
            }
            return std::nullopt;
        case Kind::top:
            if (const auto date = TaskList::lineChanged(row, snapshot)) {
                if (date->secsTo(now) > kTopAgeSeconds) return TaskList::Stamp::age(*date);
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
    if (const auto found = snapshot.changed().constFind(RowFacts::file(row));
        found != snapshot.changed().constEnd()) {
        changed = *found;
    }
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
        std::erase_if(picked.groups, [&](const Group& group) { return group.project != within; });
    }
    // Room for a stamp per row at once, rather than growing the table row by row.
    qsizetype rows = 0;
    for (const Group& group : picked.groups)
        for (const Section& section : group.sections) rows += qsizetype(section.rows.size());
    picked.stamps.reserve(picked.stamps.size() + rows);
    for (Group& group : picked.groups) {
        for (Section& section : group.sections) {
            sortRows(section.rows, pick.kind, snapshot);
            for (const IndexedItem& row : section.rows) {
                if (const auto stamp = stampOf(row, pick, snapshot, now)) {
                    picked.stamps.insert(key(row), *stamp);
                }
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
