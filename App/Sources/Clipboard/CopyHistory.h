#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Model/Calendar.h"
#include "TaskList/ClearFinished.h"

#include <QHash>

#include <functional>
#include <vector>

namespace quorlen {

// The clipboard history and its undo stack: newest copy first, at most 20 counted copies,
// squashing by hand and on a schedule, and undo of every removal. Plain data and rules: the
// caller passes the moment and tells observers.
class CopyHistory {
public:
    static constexpr int limit = 20;
    using Group = std::vector<ClipboardEntry>;

    // The listed project scope a copy's place is filed under (set by the controller).
    std::function<std::optional<RootPath>(const RootPath&)> filed;

    std::vector<ClipboardEntry> entries;
    std::vector<Group> removed;  // oldest group first
    QHash<QUuid, QDateTime> removedAt;
    std::vector<std::pair<QUuid, QDateTime>> triageUndos;
    QSet<QUuid> restored;
    bool cleared = false;
    std::optional<QUuid> expanded;

    // The copies of a scope in history order; every copy when there is none.
    std::vector<ClipboardEntry> in(const std::optional<RootPath>& scope) const;
    bool belongs(const ClipboardEntry& entry, const RootPath& scope) const;

    // Puts a copy on top; an equal copy already there leaves.
    void add(ClipboardEntry entry);
    // Removes every copy of the scope undoably; the ids taken (none when there were none).
    QSet<QUuid> squash(const std::optional<RootPath>& scope, const QDateTime& now);
    // The copies a squash of old copies would take.
    std::vector<ClipboardEntry> oldCopies(const std::optional<RootPath>& scope) const;
    QSet<QUuid> squashOld(const std::optional<RootPath>& scope, const QDateTime& now);
    // The copies whose time has come under the schedule; the ids taken.
    std::vector<ClipboardEntry> due(const QDateTime& now, ClearFinished schedule,
                                    const Calendar& calendar) const;
    QSet<QUuid> squashDue(const QDateTime& now, ClearFinished schedule, const Calendar& calendar);
    bool remove(const QUuid& id, const QDateTime& now);
    // Puts back the last removal: its ids, or none when a triage choice is newer or nothing
    // is on the stack.
    std::optional<QSet<QUuid>> undo(const QDateTime& now);
    // Puts back the newest group holding any of the ids.
    bool undo(const QSet<QUuid>& copies, const QDateTime& now);
    // Keeps only the undo groups sharing an id with `live` and forgets the restored marks.
    void forget(const QSet<QUuid>& live);
    // The kept image files still referred to by the history or its undo stack.
    QSet<QString> imagePaths() const;

private:
    void push(Group group, const QDateTime& now);
    void take(const QSet<QUuid>& ids);
    void restore(Group group, const QDateTime& now);
    // Trims to the limit; the trimmed copies, oldest last.
    Group trim();
};

}  // namespace quorlen
