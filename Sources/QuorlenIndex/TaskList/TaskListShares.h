#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Projects/ProjectInfo.h"
#include "Snapshot/ItemCarry.h"
#include "TaskList/TaskListPlaced.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// The placement of the snapshot's items into project, tag and folder shares as far as it does not
// depend on the moment: each share's items and activity, and which of its items may become its
// focus unless they are snoozed. The today and all lists read the snapshot's shares, built once
// (warming builds them) and carried over for the unchanged files when a snapshot follows another.
struct TaskListShares {
    // The shares, each with its `focusable` left empty.
    std::shared_ptr<const std::vector<TaskListPlaced>> placed =
        std::make_shared<const std::vector<TaskListPlaced>>();
    // Per share: how many of its first `indices` lie in its project (the rest are tagged to it).
    std::vector<qsizetype> located;
    // Per share: the positions of the items that may become its focus unless they are snoozed,
    // in the order of its items.
    std::vector<std::vector<qsizetype>> focus;
    // A share's most recently changed files, newest first (the first met of equal moments
    // first), at most `kLatest`; `complete` when they are all its files with a change date. A
    // following snapshot works out the share's activity from them and its changed files.
    struct Latest {
        std::vector<std::pair<QDateTime, RootPath>> files;
        bool complete = true;
    };
    static constexpr size_t kLatest = 8;
    std::vector<Latest> latest;  // per share

    // Per share: the positions of `focus` whose items are not snoozed at `now`.
    std::vector<std::vector<qsizetype>> focusableAt(const IndexSnapshot& snapshot,
                                                    const QDateTime& now,
                                                    const Calendar& calendar) const;
    // The shares with their `focusable` filled from `focusable` (as `focusableAt` gives it).
    std::vector<TaskListPlaced> withFocusable(
        const IndexSnapshot& snapshot, const std::vector<std::vector<qsizetype>>& focusable) const;

    // Every given project's share in the given order, then with `rest` the unlinked tags' shares
    // and the watched folders' rest, from every item.
    static TaskListShares make(const IndexSnapshot& snapshot,
                               const std::vector<ProjectInfo>& projects, bool rest);
    // The shares of every project, tag and folder of a snapshot that follows one whose shares are
    // `before`: the unchanged items' places are taken over and only the changed files' items are
    // placed. None when the projects, the watched folders or the tag links differ.
    static std::optional<TaskListShares> carried(const IndexSnapshot& snapshot,
                                                 const TaskListShares& before,
                                                 const ItemCarry& carry);
    // The snapshot's shares of every project (in board order), unlinked tag and watched folder,
    // built on first use.
    static const TaskListShares& of(const IndexSnapshot& snapshot);
    // Per share of `of`: its items that may become its focus at the moment the snapshot's
    // placement was first asked for, as positions. Worked out once per snapshot.
    static const std::vector<std::vector<qsizetype>>& focusable(const IndexSnapshot& snapshot,
                                                                const Clock& clock,
                                                                const Calendar& calendar);
    // The same at `now`: the kept positions when they are of that moment.
    static std::vector<std::vector<qsizetype>> focusable(const IndexSnapshot& snapshot,
                                                         const QDateTime& now,
                                                         const Calendar& calendar);
};

}  // namespace quorlen
