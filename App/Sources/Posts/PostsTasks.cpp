/*
 * Puts the task tabs' controller behind the narrow interface that the Posts side uses. Calls go on
 * to the part of the controller in charge: choices for tasks taken out, the focus queue for files,
 * scopes for projects and their names, and the project menus. No answers are kept here.
 */
#include "Posts/PostsTasks.h"

#include "Model/Library.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksProjectMenus.h"
#include "Tasks/TasksScopes.h"

#include <QMenu>

namespace quorlen {

PostsTasks::~PostsTasks() = default;

// The default for an implementation without menus, so callers must be ready for null.
std::unique_ptr<QMenu> PostsTasks::projectMenu(const QString&)
{
    return nullptr;
}

namespace {

class ControllerTasks final : public PostsTasks {
public:
    // Only a reference is kept, so the controller must outlive this object.
    explicit ControllerTasks(TasksController& tasks) : m_tasks(tasks) {}

    QSet<TaskListKey> takenOut() const override { return m_tasks.choices().takenOut(); }
    void forgetTakenOut(const RootPath& file) override { m_tasks.choices().forgetTakenOut(file); }
    bool isFocusFile(const RootPath& file) const override
    {
        return m_tasks.focusQueue().isFocusFile(file);
    }
    void focusFile(const RootPath& file) override { m_tasks.focusQueue().focusFile(file); }
    void unfocusFile(const RootPath& file) override { m_tasks.focusQueue().unfocusFile(file); }
    void endKeptFocus(const RootPath& file) override { m_tasks.focusQueue().endKeptFocus(file); }
    void moveKeptFocus(const RootPath& from, const RootPath& to) override
    {
        m_tasks.focusQueue().moveKeptFocus(from, to);
    }
    std::vector<TaskList::NamedScope> scopes() const override
    {
        const auto snapshot = m_tasks.library().snapshot();
        // Before there is a snapshot the list is simply empty, and `facts` is not asked with a
        // null one.
        if (!snapshot) return {};
        return m_tasks.scopes().facts(snapshot).scopes();
    }
    QSet<RootPath> quietProjects() const override { return m_tasks.scopes().quietProjects(); }
    std::optional<QString> scopeName(const RootPath& project) const override
    {
        return m_tasks.scopes().scopeName(TaskList::Scope::of(project));
    }
    std::optional<RootPath> project(const QString& name) const override
    {
        const auto scope = m_tasks.scopes().scope(name);
        // A picked name can also stand for a scope that is no project; it then gives none, as an
        // unknown name does.
        if (!scope || scope->kind != TaskList::Scope::Kind::project) return std::nullopt;
        return scope->project;
    }
    std::unique_ptr<QMenu> projectMenu(const QString& scope) override
    {
        return m_tasks.projectMenus().menu(scope);
    }

private:
    TasksController& m_tasks;
};

}  // namespace

std::unique_ptr<PostsTasks> PostsTasks::of(TasksController& tasks)
{
    return std::make_unique<ControllerTasks>(tasks);
}

}  // namespace quorlen
