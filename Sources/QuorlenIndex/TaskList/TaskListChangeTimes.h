#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QHash>

#include <mutex>
#include <vector>

namespace quorlen {

// A snapshot's change times as numbers in order, worked out on first use: each build asks
// which files changed within the last hour, and then reads only those.
class TaskListChangeTimes {
public:
    using Changed = QHash<RootPath, QDateTime>;

    // The entries of `changed` that changed less than `seconds` (whole seconds) before `now`
    // and at most a minute after it. The first call's list is kept; another list is read
    // entry by entry.
    Changed within(const Changed& changed, const QDateTime& now, qint64 seconds) const;

private:
    struct Change {
        qint64 ms;
        Changed::const_iterator at;
    };

    mutable std::once_flag m_once;
    mutable Changed m_changed;            // the list the numbers are from
    mutable std::vector<Change> m_valid;  // by time
    mutable std::vector<Changed::const_iterator> m_invalid;
};

}  // namespace quorlen
