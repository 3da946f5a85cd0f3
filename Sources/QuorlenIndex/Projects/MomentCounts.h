#pragma once

#include <QtGlobal>

#include <optional>
#include <span>

namespace quorlen {

// Moments (milliseconds since the epoch) counted by stretch of time: those kept in order are
// counted by searching, a few more in any order beside them one by one. A project's activity
// bars ask the same few stretches of its thousands of file moments on every snapshot.
struct MomentCounts {
    std::span<const qint64> sorted;    // ascending
    std::span<const qint64> unsorted;  // in any order

    // How many lie in [from, to).
    qint64 in(qint64 from, qint64 to) const;
    // How many are `age` whole `width`s old at `now` (none later than `now`).
    qint64 aged(qint64 now, qint64 width, qint64 age) const
    {
        return in(now - (age + 1) * width + 1, now - age * width + 1);
    }
    // The earliest of all; none when there are none.
    std::optional<qint64> earliest() const;
};

}  // namespace quorlen
