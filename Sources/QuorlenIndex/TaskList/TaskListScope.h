#pragma once

#include "Paths/RootPath.h"

#include <QHashFunctions>

namespace quorlen {

// Which part of the index a list shows: today's tasks, all tasks, or one project. Not stored.
// The task lists call it `TaskList::Scope`.
struct TaskListScope {
    enum class Kind { today, all, project };

    Kind kind = Kind::today;
    RootPath project;  // set only for a project scope

    static TaskListScope today() { return {Kind::today, {}}; }
    static TaskListScope all() { return {Kind::all, {}}; }
    static TaskListScope of(RootPath project) { return {Kind::project, std::move(project)}; }

    bool isProject() const { return kind == Kind::project; }

    bool operator==(const TaskListScope& other) const
    {
        return kind == other.kind && (kind != Kind::project || project == other.project);
    }
};

inline size_t qHash(const TaskListScope& scope, size_t seed = 0) noexcept
{
    if (scope.kind != TaskListScope::Kind::project) return qHashMulti(seed, int(scope.kind));
    return qHashMulti(seed, int(scope.kind), scope.project.root, scope.project.path);
}

}  // namespace quorlen
