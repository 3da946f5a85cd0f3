#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// Which items of a snapshot stand unchanged in the snapshot it follows, and where: a cache of
// the earlier snapshot can then be carried over for those items and built only for the rest.
// Both item lists must hold each file's items together, the files in (root, path) order, as
// the index lists them.
//
// The unchanged files lie in stretches that stand the same in both lists, only moved; the
// carry keeps those stretches and the changed files' runs, not a place for every item, so that
// working it out after a change of a few files costs what those files hold and a search among
// the others, however many items there are.
class ItemCarry {
public:
    // The items of one file: [begin, end) in their list. The file is named by the first of
    // them, which the list holds for as long as it is read: a list of many files keeps no copy
    // of each file's name of its own.
    struct Run {
        const IndexedItem* first = nullptr;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;

        const QString& root() const { return first->root; }
        const QString& path() const { return first->item.path; }
        RootPath file() const { return RootPath{root(), path()}; }
        // In RootPath's order.
        std::strong_ordering operator<=>(const RootPath& file) const
        {
            return RootPath::order(root(), path(), file.root, file.path);
        }
        std::strong_ordering operator<=>(const Run& other) const
        {
            return RootPath::order(root(), path(), other.root(), other.path());
        }
        bool sameFile(const RootPath& file) const { return (*this <=> file) == 0; }
        bool sameFile(const Run& other) const { return (*this <=> other) == 0; }
    };

    // Runs of unchanged files that follow each other alike in both lists: the `runs` runs from
    // `run` now were those from `earlierRun`, and their `items` items from `item` now were
    // those from `earlierItem`.
    struct Stretch {
        std::uint32_t run = 0;
        std::uint32_t earlierRun = 0;
        std::uint32_t runs = 0;
        std::uint32_t item = 0;
        std::uint32_t earlierItem = 0;
        std::uint32_t items = 0;
    };

    // None when an unchanged file has a different number of items in the two: then nothing
    // can be carried over safely. Every file outside `changedFiles` that has items in both
    // must have the same items in both.
    static std::optional<ItemCarry> make(const std::vector<Run>& earlierRuns, size_t earlierItems,
                                         const std::vector<Run>& runs, size_t items,
                                         const QSet<RootPath>& changedFiles);

    // The item's position in the earlier snapshot; -1 when its file changed.
    std::int32_t from(size_t at) const;
    // For each earlier item, its position now; -1 when its file changed or went.
    std::int32_t to(size_t previousAt) const;
    // Appends to `into` the positions now of the items at `earlier` (earlier positions, in
    // order) whose files did not change, in order: what `to` gives each, worked out a stretch at
    // a time rather than looked up item by item.
    template <class Position, class Earlier>
    void carryInto(std::vector<Position>& into, std::span<const Earlier> earlier) const
    {
        auto from = earlier.begin();
        for (const Stretch& stretch : m_stretches) {
            if (from == earlier.end()) break;
            const auto first = std::lower_bound(from, earlier.end(), Earlier(stretch.earlierItem));
            const auto last = std::lower_bound(first, earlier.end(),
                                               Earlier(stretch.earlierItem + stretch.items));
            const std::int64_t shift =
                std::int64_t(stretch.item) - std::int64_t(stretch.earlierItem);
            for (auto at = first; at != last; ++at)
                into.push_back(Position(std::int64_t(*at) + shift));
            from = last;
        }
    }
    // The positions of the items whose files changed, in order.
    const std::vector<std::uint32_t>& fresh() const { return m_fresh; }

    // A run of one list and the run of the same file in the other; -1 when it has none.
    struct Match {
        std::uint32_t run = 0;
        std::int32_t other = -1;
    };
    // The runs now whose files changed or are new (every run outside the stretches), in order,
    // each with the earlier run of the same file: a few, where asking `changed` of every run
    // costs a search per file.
    const std::vector<Match>& changedRuns() const { return m_changedRuns; }
    // For each run now, the earlier run of the same file when the file did not change, and -1
    // for a changed or new file: what `changed` and `earlierRun` tell of each run, worked out a
    // stretch at a time.
    std::vector<std::int32_t> unchangedEarlierRuns() const;
    // For each earlier run, what `laterRun` gives it, worked out a stretch at a time.
    std::vector<std::int32_t> laterRuns() const;

    // The earlier run of the same file as a run now; -1 when the file had no items.
    std::int32_t earlierRun(size_t run) const;
    // The run now of the same file as an earlier run; -1 when the file has no items left.
    std::int32_t laterRun(size_t earlier) const;
    // Whether the run's file changed (or is new).
    bool changed(size_t run) const;
    size_t runCount() const { return m_runCount; }
    size_t earlierRunCount() const { return m_earlierRunCount; }

    // The stretches of unchanged files, in order (in both lists).
    const std::vector<Stretch>& stretches() const { return m_stretches; }

private:
    // Sets down what the runs [now, nowEnd) and the earlier runs [was, wasEnd) are to each
    // other, none of them of a changed file; false when an unchanged file's items differ in
    // number.
    bool matchSpan(const std::vector<Run>& earlierRuns, const std::vector<Run>& runs, size_t now,
                   size_t nowEnd, size_t was, size_t wasEnd);
    // Walks the two spans run by run, as `matchSpan` does when they do not line up.
    bool walkSpan(const std::vector<Run>& earlierRuns, const std::vector<Run>& runs, size_t now,
                  size_t nowEnd, size_t was, size_t wasEnd);
    void addStretch(const Stretch& stretch);
    void addFresh(const Run& run, size_t at, std::int32_t earlier);
    void addGone(size_t earlier);
    // The stretch that holds the run or item, by the field given; null when none does.
    template <auto Start, auto Count>
    const Stretch* holding(size_t at) const;

    std::vector<Stretch> m_stretches;
    std::vector<std::uint32_t> m_fresh;
    std::vector<Match> m_changedRuns;  // the runs now outside every stretch, in order
    std::vector<Match> m_earlierOut;   // the earlier runs outside every stretch, in order
    size_t m_runCount = 0;
    size_t m_earlierRunCount = 0;
};

}  // namespace quorlen
