#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/ItemCarry.h"
#include "Snapshot/SharedRuns.h"
#include "Snapshot/SnapshotItems.h"
#include "TaskList/TaskListChangeTimes.h"
#include "TaskList/TaskListEditedFiles.h"
#include "TaskList/TaskListFileChanged.h"
#include "TaskList/TaskListFileTexts.h"
#include "TaskList/TaskListHeadedFiles.h"
#include "TaskList/TaskListItemFacts.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// The snapshot's items by file, and each item's facts, worked out once per snapshot so that
// the focus finders and the list build look at one file's items instead of all of them, and
// read each item's tags once.
struct TaskListFileIndex {
    // One file's item positions: [begin, end) of `order`, and the file's number in `files`
    // (the file's name is not copied: a change of one file lists every run again).
    struct Run {
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype number = 0;
        bool operator==(const Run&) const = default;
    };
    // The files with items, in (root, path) order.
    std::vector<Run> runs;
    // The item positions, file by file as in `runs`; each file's by line (snapshot order on a
    // tie).
    std::vector<qsizetype> order;
    // The files in PlainOrder (root, then path); a file's number counts in it. A file listed
    // before is the earlier index's very entry.
    SharedRuns<RootPath> files;
    // For each of `files`, its place group (files whose texts are equal once normalised share
    // one) and its entry in `runs`.
    std::vector<qsizetype> groups;
    std::vector<qsizetype> runOf;
    // Per snapshot item, its file's number: made from the runs, never from the items.
    std::vector<std::int32_t> numbers;
    // Per snapshot item; an unchanged file's items keep the very values of the index of the
    // snapshot before, wherever files came or went.
    SharedRuns<TaskListItemFacts> facts;
    // What each file's sections show of it, and the snapshot's change times in order, worked
    // out on first use.
    std::shared_ptr<const TaskListFileTexts> texts = std::make_shared<const TaskListFileTexts>();
    std::shared_ptr<const TaskListChangeTimes> changes =
        std::make_shared<const TaskListChangeTimes>();
    std::shared_ptr<const TaskListHeadedFiles> headed =
        std::make_shared<const TaskListHeadedFiles>();
    std::shared_ptr<const TaskListEditedFiles> edited =
        std::make_shared<const TaskListEditedFiles>();
    std::shared_ptr<const TaskListFileChanged> changedTimes =
        std::make_shared<const TaskListFileChanged>();
    // The positions of the #p0 tasks (tagged headings and tests left out), open or done, in
    // PlainOrder::byFile's order (snapshot order on a tie): few, and looked at on every build.
    std::vector<qsizetype> p0s;
    // Each of `runs` by its file's hash, in hash order: a list build looks files up by name
    // tens of thousands of times (every file changed in the last hour, after a checkout all of
    // them), and comparing hashes is far cheaper than comparing long paths in code-point order.
    struct Hashed {
        size_t hash = 0;
        qsizetype run = 0;
    };
    std::vector<Hashed> hashed;

    // The file of one of `runs`.
    const RootPath& fileOf(const Run& run) const { return files[size_t(run.number)]; }
    // The file's item positions; empty for a file without items.
    std::span<const qsizetype> positions(const RootPath& file) const;

    // The number of the file of the item at `position`, in `files`.
    qsizetype file(qsizetype position) const { return numbers[size_t(position)]; }
    // The place of the item at `position`: equal places share a number, and numbers rise in
    // PlainOrder::byFile. Files in one group are one place in the order: their lines
    // interleave, and equal lines share a place. A place is the group's number above the
    // line's, so only the group part changes when files come and go.
    qsizetype place(qsizetype position) const
    {
        return (groups[size_t(file(position))] << kLineBits) | facts[size_t(position)].line;
    }

    // Built from every item, or from the index of the snapshot this one follows when it can.
    static TaskListFileIndex make(const IndexSnapshot& snapshot);
    // Built from every item.
    static TaskListFileIndex makeAll(const IndexSnapshot& snapshot);
    // The index of a snapshot that follows one whose index is `before`: the unchanged items'
    // facts and the file order are taken over, and only the changed files' items are read.
    // None when `before` was not built from the runs `carry` starts from.
    static std::optional<TaskListFileIndex> carried(const IndexSnapshot& snapshot,
                                                    const TaskListFileIndex& before,
                                                    const ItemCarry& carry);
    // The snapshot's index, built on first use.
    static const TaskListFileIndex& of(const IndexSnapshot& snapshot);
    // The snapshot's index when it has been built; null otherwise (never builds it).
    static const TaskListFileIndex* built(const IndexSnapshot& snapshot);
    // Whether `carry` keeps every file with items of `before`, each at its run, and adds none:
    // then the index carried from `before` lists the same files in the same places.
    static bool keepsFiles(const TaskListFileIndex& before, const ItemCarry& carry);

private:
    static constexpr int kLineBits = 32;

    // Lists `runs` and `order` from the runs of the items in file order; a run that `carry`
    // finds unchanged takes its order from `before`.
    void takeRuns(const SnapshotItems& items, const std::vector<ItemCarry::Run>& from,
                  const TaskListFileIndex* before = nullptr, const ItemCarry* carry = nullptr);
    // The files, their groups and numbers when `keepsFiles`: those of `before`, with the items'
    // numbers moved where their items went. `runs` and `order` are listed.
    void keepFiles(const TaskListFileIndex& before, const ItemCarry& carry);
    // The files, their groups and numbers otherwise: `before`'s list without the files that lost
    // their items, and the files new to it put in their places. `runs` and `order` are listed.
    void listFiles(const std::vector<ItemCarry::Run>& from, const TaskListFileIndex& before,
                   const ItemCarry& carry);
    // Gives every run and item its file's number from `runOf`; `runsHoldTheirItems` when each
    // run lists the positions of its own stretch of items (runs taken from items in file order).
    void number(bool runsHoldTheirItems);
};

}  // namespace quorlen
