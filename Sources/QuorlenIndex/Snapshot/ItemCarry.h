#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QSet>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorlen {

// Which items of a snapshot stand unchanged in the snapshot it follows, and where: a cache of
// the earlier snapshot can then be carried over for those items and built only for the rest.
// Both item lists must hold each file's items together, the files in (root, path) order, as
// the index lists them; then one walk along the two lists of runs finds everything, without
// looking at an item.
class ItemCarry {
public:
    // The items of one file: [begin, end) in their list.
    struct Run {
        RootPath file;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    // None when an unchanged file has a different number of items in the two: then nothing
    // can be carried over safely.
    static std::optional<ItemCarry> make(const std::vector<Run>& earlierRuns, size_t earlierItems,
                                         const std::vector<Run>& runs, size_t items,
                                         const QSet<RootPath>& changedFiles);

    // The item's position in the earlier snapshot; -1 when its file changed.
    std::int32_t from(size_t at) const { return m_from[at]; }
    // For each earlier item, its position now; -1 when its file changed or went.
    std::int32_t to(size_t previousAt) const { return m_to[previousAt]; }
    // The positions of the items whose files changed, in order.
    const std::vector<std::uint32_t>& fresh() const { return m_fresh; }

    // The earlier run of the same file as a run now; -1 when the file had no items.
    std::int32_t earlierRun(size_t run) const { return m_earlierRun[run]; }
    // The run now of the same file as an earlier run; -1 when the file has no items left.
    std::int32_t laterRun(size_t earlier) const { return m_laterRun[earlier]; }
    // Whether the run's file changed (or is new).
    bool changed(size_t run) const { return m_changed[run]; }
    size_t runCount() const { return m_earlierRun.size(); }
    size_t earlierRunCount() const { return m_laterRun.size(); }

private:
    std::vector<std::int32_t> m_from;
    std::vector<std::int32_t> m_to;
    std::vector<std::uint32_t> m_fresh;
    std::vector<std::int32_t> m_earlierRun;
    std::vector<std::int32_t> m_laterRun;
    std::vector<bool> m_changed;
};

}  // namespace quorlen
