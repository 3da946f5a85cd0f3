#include "Projects/StandardOrder.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListFixedPlacement.h"
#include "TaskList/TaskListShares.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorlen {

std::vector<ProjectInfo> TaskList::ordered(const std::vector<ProjectInfo>& projects)
{
    std::vector<const ProjectInfo*> sorted;
    sorted.reserve(projects.size());
    for (const ProjectInfo& info : projects) sorted.push_back(&info);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ProjectInfo* a, const ProjectInfo* b) {
        if (const int order = StandardOrder::compare(a->project.name, b->project.name))
            return order < 0;
        if (const int order = PlainOrder::compare(a->ref.root, b->ref.root)) return order < 0;
        return PlainOrder::less(a->ref.path, b->ref.path);
    });

    QSet<RootPath> listed;
    for (const ProjectInfo& info : projects) listed.insert(info.ref);
    QHash<RootPath, std::vector<const ProjectInfo*>> children;
    for (const ProjectInfo* info : sorted)
        if (info->parent && listed.contains(*info->parent)) children[*info->parent].push_back(info);

    // Each project is added once, so a parent cycle cannot loop; its members are picked up at
    // the top level at the end rather than lost.
    std::vector<ProjectInfo> result;
    result.reserve(projects.size());
    QSet<const ProjectInfo*> added;
    const std::function<void(const ProjectInfo*)> add = [&](const ProjectInfo* info) {
        if (added.contains(info)) return;
        added.insert(info);
        result.push_back(*info);
        const auto found = children.constFind(info->ref);
        if (found == children.cend()) return;
        for (const ProjectInfo* child : *found) add(child);
    };
    for (const ProjectInfo* info : sorted)
        if (!info->parent || !listed.contains(*info->parent)) add(info);
    for (const ProjectInfo* info : sorted) add(info);
    return result;
}

const std::vector<ProjectInfo>& TaskList::projects(const IndexSnapshot& snapshot)
{
    return snapshot.ordered(&TaskList::ordered);
}

IndexSnapshot::TaskListBuilders TaskList::builders()
{
    // The items by file, their facts and texts, and the shares of the today and all lists, come
    // with the project order: every list needs them, and none depends on the moment.
    const auto itemParts = [](const IndexSnapshot& snapshot) {
        TaskListFileIndex::of(snapshot);
        TaskListFileTexts::warm(snapshot);
    };
    return {&TaskList::searchFields,
            [](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
                // The shares need the items by file but not their texts: while the pool
                // (see `itemParts`) makes the texts, this thread makes the shares.
                TaskListFileIndex::of(snapshot);
                TaskListShares::of(snapshot);
                TaskListFileTexts::warm(snapshot);
                return projects(snapshot);
            },
            itemParts};
}

namespace {

std::shared_ptr<TaskListFixedPlacement> placementAt(const IndexSnapshot& snapshot,
                                                    const QDateTime& now, const Calendar& calendar)
{
    auto made = std::make_shared<TaskListFixedPlacement>();
    made->moment = now;
    made->focusable = TaskListShares::of(snapshot).focusableAt(snapshot, now, calendar);
    return made;
}

// The kept placement: made at `now` when it is the first asked for, else the one of the first
// moment.
const std::shared_ptr<TaskListFixedPlacement>& kept(const IndexSnapshot& snapshot,
                                                    const QDateTime& now, const Calendar& calendar)
{
    return snapshot.placement(now, [&](const IndexSnapshot& from, const QDateTime& moment) {
        return placementAt(from, moment, calendar);
    });
}

TaskListFixedPlacement& first(const IndexSnapshot& snapshot, const QDateTime& now,
                              const Calendar& calendar)
{
    return *kept(snapshot, now, calendar);
}

// The placement at `now`: the kept one when it is of that moment, else one of its own.
std::shared_ptr<TaskListFixedPlacement> at(const IndexSnapshot& snapshot, const QDateTime& now,
                                           const Calendar& calendar)
{
    const std::shared_ptr<TaskListFixedPlacement>& made = kept(snapshot, now, calendar);
    return made->moment == now ? made : placementAt(snapshot, now, calendar);
}

TaskList::Placement filled(const IndexSnapshot& snapshot, TaskListFixedPlacement& placement)
{
    return placement.placement.value([&] {
        return TaskList::Placement(std::make_shared<const std::vector<TaskList::Placed>>(
            TaskListShares::of(snapshot).withFocusable(snapshot, placement.focusable)));
    });
}

}  // namespace

const std::vector<std::vector<qsizetype>>& TaskListShares::focusable(const IndexSnapshot& snapshot,
                                                                     const Clock& clock,
                                                                     const Calendar& calendar)
{
    return first(snapshot, clock.now(), calendar).focusable;
}

std::vector<std::vector<qsizetype>> TaskListShares::focusable(const IndexSnapshot& snapshot,
                                                              const QDateTime& now,
                                                              const Calendar& calendar)
{
    return at(snapshot, now, calendar)->focusable;
}

TaskList::Placement TaskList::placed(const IndexSnapshot& snapshot, const Scope& scope,
                                     const Clock& clock, const Calendar& calendar)
{
    const QDateTime now = clock.now();
    if (scope.isProject()) return placed(snapshot, scope, now, calendar);
    return filled(snapshot, first(snapshot, now, calendar));
}

TaskList::Placement TaskList::placed(const IndexSnapshot& snapshot, const Scope& scope,
                                     const QDateTime& now, const Calendar& calendar)
{
    if (scope.isProject()) {
        std::vector<ProjectInfo> projects;
        if (std::optional<ProjectInfo> info = snapshot.project(scope.project))
            projects.push_back(std::move(*info));
        const TaskListShares shares = TaskListShares::make(snapshot, projects, false);
        return std::make_shared<const std::vector<Placed>>(
            shares.withFocusable(snapshot, shares.focusableAt(snapshot, now, calendar)));
    }
    return filled(snapshot, *at(snapshot, now, calendar));
}

}  // namespace quorlen
