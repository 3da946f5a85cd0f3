#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "TaskList/ShowFile.h"

using namespace Qt::StringLiterals;

namespace quorlen {

TasksController::Progress TasksController::progress(const TaskList& list) const
{
    const QDateTime now = m_clock.now();
    QSet<Key> counted;
    Progress progress;
    const auto count = [&](const IndexedItem& item) {
        if (item.item.kind == ItemKind::idea || item.item.isSnoozed(now, m_calendar) ||
            matches(ShowFile::tests, item.item.path))
            return;
        const Key key = TaskList::key(item);
        if (counted.contains(key)) return;
        counted.insert(key);
        ++progress.total;
        if (item.item.isDone()) ++progress.done;
    };
    if (list.focus) count(*list.focus);
    for (const TaskList::Group& group : list.groups)
        if (group.focus) count(*group.focus);
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) {
            for (const TaskList::SharedItem& row : section.rows) count(row.get());
            for (const TaskList::SharedItem& row : section.folded) count(row.get());
        }
    }
    return progress;
}

std::optional<RootPath> TasksController::trackedElsewhere(const IndexedItem& item,
                                                          const TaskList::Group& group) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    std::vector<RootPath> projects;
    for (const QString& tag : item.item.categoryTags()) {
        const auto link = snapshot->tagLinks().constFind(tag);
        if (link == snapshot->tagLinks().cend()) continue;
        if (const auto project = link->project()) projects.push_back(*project);
    }
    if (projects.empty()) return std::nullopt;
    if (group.project &&
        std::find(projects.begin(), projects.end(), *group.project) != projects.end())
        return std::nullopt;
    return projects.front();
}

}  // namespace quorlen
