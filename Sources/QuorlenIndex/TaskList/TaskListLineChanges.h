#pragma once

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskListFileIndex.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace quorlen {

// When the snapshot's items last changed, as `TaskList::lineChanged` tells it, weighed on numbers
// from the items' facts where every moment involved is valid: each file's change date is looked
// up once, and an item is read only for the moment itself.
class TaskListLineChanges {
public:
    TaskListLineChanges(const IndexSnapshot& snapshot, const TaskListFileIndex& files);

    // The moment of the item at a snapshot position as milliseconds since the epoch; none when
    // it has no moment. Not `exact` when a moment it weighs is not valid: only the dates
    // themselves order those.
    struct Number {
        bool exact = true;
        std::optional<qint64> ms;
    };
    Number number(qsizetype at) const;
    // The moment itself, the same value `TaskList::lineChanged` gives.
    std::optional<QDateTime> moment(qsizetype at) const;
    // Whether the item has a moment before `limit`; `limitMs` is the limit as a number when it
    // is a valid moment.
    bool before(qsizetype at, const QDateTime& limit, const std::optional<qint64>& limitMs) const;

private:
    // One file's change date, looked up on first use.
    struct File {
        bool looked = false;
        const QDateTime* date = nullptr;  // in the snapshot's table; null without one
        std::optional<qint64> ms;         // the date as a number, when it is a valid moment
    };
    const File& file(qsizetype at) const;
    // The row's own moment that the file's date may precede (`seenSince`, else its done moment
    // when it was seen done), and that moment as a number.
    const OptionalDateTime* seen(qsizetype at) const;
    // None when the row has no such moment; inside, none when it is not a valid one.
    std::optional<std::optional<qint64>> seenMs(qsizetype at) const;

    const IndexSnapshot& m_snapshot;
    const TaskListFileIndex& m_files;
    mutable std::vector<File> m_known;  // by file number
};

}  // namespace quorlen
