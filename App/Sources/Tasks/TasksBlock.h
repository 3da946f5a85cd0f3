#pragma once

#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"
#include "TaskList/TaskListKey.h"

namespace quorlen {

// A block of tasks that becomes the focus as one thing: the tasks under one heading of a file,
// a whole file, a project, or every open #p0 task. The Tasks controller calls it
// `TasksController::Block`.
struct TasksBlock {
    enum class Kind { section, file, project, p0s };
    Kind kind = Kind::p0s;
    RootPath path;                    // section, file, project
    SectionFocus::Heading heading{};  // section

    static TasksBlock section(RootPath file, SectionFocus::Heading heading)
    {
        return {Kind::section, std::move(file), std::move(heading)};
    }
    static TasksBlock file(RootPath file) { return {Kind::file, std::move(file), {}}; }
    static TasksBlock project(RootPath project) { return {Kind::project, std::move(project), {}}; }
    static TasksBlock p0s() { return {Kind::p0s, {}, {}}; }

    // Its identity in the focus queue, in the list and in ended blocks.
    TaskListKey key() const;

    bool operator==(const TasksBlock&) const = default;
};

}  // namespace quorlen
