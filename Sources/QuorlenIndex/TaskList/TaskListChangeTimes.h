#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/FileTable.h"
#include "Snapshot/SnapshotCache.h"

#include <QDateTime>
#include <QHash>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorlen {

// A snapshot's change times as numbers in order, worked out on first use: each build asks
// which files changed within the last hour, and then reads only those.
class TaskListChangeTimes {
public:
    using Changed = QHash<RootPath, QDateTime>;
    using Table = FileTable<QDateTime>;

    // The entries of `changed` that changed less than `seconds` (whole seconds) before `now`
    // and at most a minute after it. The first call's list is kept; another list is read
    // entry by entry.
    Changed within(const Table& changed, const QDateTime& now, qint64 seconds) const;

private:
    struct Entry {
        const RootPath* file;
        const QDateTime* at;
    };
    struct Change {
        qint64 ms;
        Entry entry;
    };

    struct Sorted {
        Table changed;              // the list the numbers are from
        std::vector<Change> valid;  // by time
        std::vector<Entry> invalid;
    };
    // Built in place: the entries point into its own list.
    mutable SnapshotCache<std::shared_ptr<const Sorted>> m_sorted;

    // The last answer from the sorted list, by the stretch of it that answered: a later ask
    // whose moment selects the same stretch gets the very same hash, which shares its storage,
    // so that a build neither makes it again nor compares it entry by entry. After a checkout
    // or a first sync every file changed within the hour, and that hash has tens of thousands
    // of entries.
    struct Answer {
        size_t first = 0;
        size_t last = 0;
        Changed changed;
    };
    mutable std::mutex m_answerLock;
    mutable std::optional<Answer> m_answer;
};

}  // namespace quorlen
