/*
 * Counts moments in half-open stretches and finds the earliest, by binary search on the ordered
 * span and a plain pass over the unordered one.
 */
#include "Projects/MomentCounts.h"

#include <algorithm>

namespace quorlen {

qint64 MomentCounts::in(qint64 from, qint64 to) const
{
    if (from >= to) return 0;
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), from);
    // Starting at `first` is enough because `from < to`; of 10, 20, 30, the stretch [10, 30)
    // counts 2.
    const auto last = std::lower_bound(first, sorted.end(), to);
    qint64 counted = last - first;
    for (const qint64 moment : unsorted)
        if (moment >= from && moment < to) ++counted;
    return counted;
}

std::optional<qint64> MomentCounts::earliest() const
{
    std::optional<qint64> found;
    if (!sorted.empty()) found = sorted.front();
    for (const qint64 moment : unsorted)
        if (!found || moment < *found) found = moment;
    return found;
}

}  // namespace quorlen
