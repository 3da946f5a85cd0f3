/*
 * Moves copies between a live list, newest first, and a stack of removed groups, so that one undo
 * brings back all that one removal took. The squashes and `remove` share a path: choose the
 * copies, `push` them as a group, then `take` them out of `entries`. Both undos go the other way
 * through `restore`, which merges a group back by date and trims the list again. Restored copies
 * are marked in `restored`, which shields them from the scheduled squash until `forget` clears the
 * marks.
 */
#include "Clipboard/CopyHistory.h"

#include "Clipboard/CopyMarker.h"

#include <algorithm>

namespace quorlen {

namespace {

QSet<QUuid> idsOf(const std::vector<ClipboardEntry>& copies)
{
    QSet<QUuid> ids;
    for (const ClipboardEntry& copy : copies) ids.insert(copy.id);
    return ids;
}

}  // namespace

// A copy without a project belongs to no scope. With `filed` unset, or finding no place, an exact
// match of the project is what counts.
bool CopyHistory::belongs(const ClipboardEntry& entry, const RootPath& scope) const
{
    if (!entry.project) return false;
    if (*entry.project == scope) return true;
    return filed && filed(*entry.project) == scope;
}

std::vector<ClipboardEntry> CopyHistory::in(const std::optional<RootPath>& scope) const
{
    if (!scope) return entries;
    std::vector<ClipboardEntry> copies;
    for (const ClipboardEntry& entry : entries)
        if (belongs(entry, *scope)) copies.push_back(entry);
    return copies;
}

void CopyHistory::add(ClipboardEntry entry)
{
    // The equal copy leaves before the trim, so copying the same text again costs no other copy
    // its place: with 20 counted copies, a repeat of one of them leaves 20, while a new text makes
    // 21 and pushes one out. What `trim` returns is dropped here, whereas `restore` puts it on the
    // undo stack.
    std::erase_if(entries,
                  [&](const ClipboardEntry& copy) { return copy.original == entry.original; });
    entries.insert(entries.begin(), std::move(entry));
    trim();
}

// Unlike `squashOld`, this also takes held, answering and expanded copies. The `cleared` mark is
// set and the expanded copy closed even when the scope had nothing to take.
QSet<QUuid> CopyHistory::squash(const std::optional<RootPath>& scope, const QDateTime& now)
{
    std::vector<ClipboardEntry> copies = in(scope);
    // The ids are read before `push`, which moves the copies away.
    const QSet<QUuid> ids = idsOf(copies);
    if (!copies.empty()) {
        push(std::move(copies), now);
        take(ids);
    }
    cleared = true;
    expanded.reset();
    return ids;
}

std::vector<ClipboardEntry> CopyHistory::oldCopies(const std::optional<RootPath>& scope) const
{
    if (entries.empty()) return {};
    // The newest copy of the whole history is spared, not the newest of the scope. If it lies in
    // another project, the scope's own latest copy can go.
    const QUuid newest = entries.front().id;
    std::vector<ClipboardEntry> copies = in(scope);
    std::erase_if(copies, [&](const ClipboardEntry& copy) {
        return copy.id == newest || copy.id == expanded || copy.answering() || copy.held();
    });
    return copies;
}

QSet<QUuid> CopyHistory::squashOld(const std::optional<RootPath>& scope, const QDateTime& now)
{
    std::vector<ClipboardEntry> copies = oldCopies(scope);
    const QSet<QUuid> ids = idsOf(copies);
    if (!copies.empty()) {
        push(std::move(copies), now);
        take(ids);
    }
    return ids;
}

std::vector<ClipboardEntry> CopyHistory::due(const QDateTime& now, ClearFinished schedule,
                                             const Calendar& calendar) const
{
    std::vector<ClipboardEntry> copies;
    if (entries.empty()) return copies;
    const QUuid newest = entries.front().id;
    for (const ClipboardEntry& copy : entries) {
        // The newest copy is passed over only while its text parses as a marker; otherwise it
        // falls due like the others.
        if (copy.id == newest && CopyMarker::parse(copy.original)) continue;
        // Without the `restored` test, a copy just brought back by undo would still be past its
        // time and would be squashed again on the next run.
        if (copy.id == expanded || copy.answering() || copy.held() || restored.contains(copy.id))
            continue;
        if (clears(schedule, copy.date, calendar) <= now) copies.push_back(copy);
    }
    return copies;
}

QSet<QUuid> CopyHistory::squashDue(const QDateTime& now, ClearFinished schedule,
                                   const Calendar& calendar)
{
    if (entries.empty()) return {};
    std::vector<ClipboardEntry> copies = due(now, schedule, calendar);
    const QSet<QUuid> ids = idsOf(copies);
    if (!copies.empty()) {
        push(std::move(copies), now);
        take(ids);
    }
    return ids;
}

bool CopyHistory::remove(const QUuid& id, const QDateTime& now)
{
    const auto found = std::ranges::find(entries, id, &ClipboardEntry::id);
    if (found == entries.end()) return false;
    // The copy is pushed before `take` erases it, since `found` points into `entries`.
    push({*found}, now);
    take({id});
    if (expanded == id) expanded.reset();
    return true;
}

// A group is put back only if no triage choice came after it. With a removal at 10:00 and a triage
// choice at 10:05 nothing is popped and the result is none; with equal times the removal wins. The
// ids returned are those of the whole group, including copies that `restore` leaves out as
// duplicates.
std::optional<QSet<QUuid>> CopyHistory::undo(const QDateTime& now)
{
    if (!triageUndos.empty()) {
        QDateTime last;  // the distant past when no group or time is known
        // `push` files a group's time under its first copy's id, so the lookup must use the same
        // one.
        if (!removed.empty() && !removed.back().empty())
            last = removedAt.value(removed.back().front().id);
        if (!last.isValid() || triageUndos.back().second > last) return std::nullopt;
    }
    if (removed.empty()) return std::nullopt;
    Group group = std::move(removed.back());
    removed.pop_back();
    const QSet<QUuid> ids = idsOf(group);
    restore(std::move(group), now);
    return ids;
}

bool CopyHistory::undo(const QSet<QUuid>& copies, const QDateTime& now)
{
    for (auto group = removed.rbegin(); group != removed.rend(); ++group) {
        if (!idsOf(*group).intersects(copies)) continue;
        Group taken = std::move(*group);
        // A reverse iterator's `base()` is one element further on, so `next` comes first to erase
        // the group itself. The erase invalidates the loop's iterators, hence the return right
        // after.
        removed.erase(std::next(group).base());
        restore(std::move(taken), now);
        return true;
    }
    return false;
}

void CopyHistory::forget(const QSet<QUuid>& live)
{
    // A group sharing a single id with `live` stays whole.
    std::erase_if(removed, [&](const Group& group) { return !idsOf(group).intersects(live); });
    restored.clear();
}

QSet<QString> CopyHistory::imagePaths() const
{
    QSet<QString> paths;
    const auto note = [&](const ClipboardEntry& copy) {
        if (copy.media)
            if (const auto path = keptImagePath(*copy.media)) paths.insert(*path);
    };
    std::ranges::for_each(entries, note);
    // Removed groups count too, since an undo can bring their images back into the history.
    for (const Group& group : removed) std::ranges::for_each(group, note);
    return paths;
}

void CopyHistory::push(Group group, const QDateTime& now)
{
    if (!group.empty()) removedAt.insert(group.front().id, now);
    removed.push_back(std::move(group));
}

void CopyHistory::take(const QSet<QUuid>& ids)
{
    std::erase_if(entries, [&](const ClipboardEntry& copy) { return ids.contains(copy.id); });
}

void CopyHistory::restore(Group group, const QDateTime& now)
{
    for (const ClipboardEntry& copy : group) restored.insert(copy.id);
    // A copy whose text is already in the history stays out, so the one present wins and no text
    // appears twice.
    std::erase_if(group, [&](const ClipboardEntry& copy) {
        return std::ranges::any_of(entries, [&](const ClipboardEntry& present) {
            return present.original == copy.original;
        });
    });
    group.insert(group.end(), std::make_move_iterator(entries.begin()),
                 std::make_move_iterator(entries.end()));
    // The sort is stable and the restored copies stand in front, so at equal dates they come
    // before those already present.
    std::ranges::stable_sort(group, std::greater<>(), &ClipboardEntry::date);
    entries = std::move(group);
    // Copies an undo pushes over the limit can be brought back by the next undo: an undo
    // should never lose copies for good.
    Group trimmed = trim();
    if (!trimmed.empty()) push(std::move(trimmed), now);
}

// Held copies neither count nor leave. With 25 entries, 3 of them held, 22 count and the 2 unheld
// ones nearest the end go. The one nearest the end comes first in the result.
CopyHistory::Group CopyHistory::trim()
{
    Group trimmed;
    auto counted =
        std::ranges::count_if(entries, [](const ClipboardEntry& copy) { return !copy.held(); });
    while (counted > limit) {
        const auto last = std::find_if(entries.rbegin(), entries.rend(),
                                       [](const ClipboardEntry& copy) { return !copy.held(); });
        if (last == entries.rend()) break;
        trimmed.push_back(std::move(*last));
        entries.erase(std::next(last).base());
        --counted;
    }
    return trimmed;
}

}  // namespace quorlen
