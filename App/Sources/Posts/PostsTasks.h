#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quorlen {

class TasksController;

// What the Posts controller needs of the Tasks side: the tasks taken out of drafts, the kept
// focus on a file, and the project scopes the writing shelves follow.
class PostsTasks {
public:
    virtual ~PostsTasks();

    virtual QSet<TaskListKey> takenOut() const = 0;
    virtual void forgetTakenOut(const RootPath& file) = 0;
    virtual bool isFocusFile(const RootPath& file) const = 0;
    virtual void focusFile(const RootPath& file) = 0;
    virtual void unfocusFile(const RootPath& file) = 0;
    virtual void endKeptFocus(const RootPath& file) = 0;
    virtual void moveKeptFocus(const RootPath& from, const RootPath& to) = 0;
    // The task tabs' named scopes, in the picker's order.
    virtual std::vector<TaskList::NamedScope> scopes() const = 0;
    virtual QSet<RootPath> quietProjects() const = 0;
    // The scope picker's name of a project, and the project a picked name stands for.
    virtual std::optional<QString> scopeName(const RootPath& project) const = 0;
    virtual std::optional<RootPath> project(const QString& name) const = 0;
    // The menu of a project scope, by its picker name; none where the Tasks side has none.
    virtual std::unique_ptr<QMenu> projectMenu(const QString& scope);

    static std::unique_ptr<PostsTasks> of(TasksController& tasks);
};

}  // namespace quorlen
