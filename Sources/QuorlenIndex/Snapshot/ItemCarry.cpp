#include "Snapshot/ItemCarry.h"

#include <algorithm>

namespace quorlen {

namespace {

// The order of RootPath, which the index lists files in.
int compare(const RootPath& a, const RootPath& b)
{
    if (a.isSame(b)) return 0;
    const std::strong_ordering order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

std::optional<ItemCarry> ItemCarry::make(const std::vector<Run>& earlierRuns, size_t earlierItems,
                                         const std::vector<Run>& runs, size_t items,
                                         const QSet<RootPath>& changedFiles)
{
    // Both lists of runs in file order, inside their items: the walk below and the halving rely
    // on it.
    const auto fits = [](const std::vector<Run>& list, size_t count) {
        return std::ranges::is_sorted(list, {}, &Run::file) &&
               std::ranges::all_of(
                   list, [&](const Run& run) { return run.begin <= run.end && run.end <= count; });
    };
    Q_ASSERT(fits(earlierRuns, earlierItems));
    Q_ASSERT(fits(runs, items));
    (void)fits;
    ItemCarry carry;
    carry.m_from.assign(items, -1);
    carry.m_to.assign(earlierItems, -1);
    carry.m_earlierRun.assign(runs.size(), -1);
    carry.m_laterRun.assign(earlierRuns.size(), -1);
    carry.m_changed.assign(runs.size(), true);
    const auto freshRun = [&](const Run& run) {
        for (std::uint32_t at = run.begin; at < run.end; ++at) carry.m_fresh.push_back(at);
    };

    // The runs of the changed files, each found by halving: comparing every run with them
    // would read every path.
    std::vector<bool> isChanged(runs.size(), false);
    for (const RootPath& file : changedFiles) {
        const auto found = std::lower_bound(
            runs.begin(), runs.end(), file,
            [](const Run& run, const RootPath& key) { return compare(run.file, key) < 0; });
        if (found != runs.end() && compare(found->file, file) == 0)
            isChanged[size_t(found - runs.begin())] = true;
    }

    size_t was = 0;
    for (size_t is = 0; is < runs.size(); ++is) {
        const Run& run = runs[is];
        // Earlier files before this one have no items now.
        while (was < earlierRuns.size() && compare(earlierRuns[was].file, run.file) < 0) ++was;
        if (was == earlierRuns.size() || compare(earlierRuns[was].file, run.file) != 0) {
            freshRun(run);  // a file with its first items
            continue;
        }
        const Run& old = earlierRuns[was];
        carry.m_earlierRun[is] = std::int32_t(was);
        carry.m_laterRun[was] = std::int32_t(is);
        ++was;
        if (isChanged[is]) {
            freshRun(run);
            continue;
        }
        if (old.end - old.begin != run.end - run.begin) return std::nullopt;
        carry.m_changed[is] = false;
        for (std::uint32_t at = run.begin, then = old.begin; at < run.end; ++at, ++then) {
            carry.m_from[at] = std::int32_t(then);
            carry.m_to[then] = std::int32_t(at);
        }
    }
    return carry;
}

}  // namespace quorlen
