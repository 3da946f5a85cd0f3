#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskGroupPieces.h"
#include "Tasks/TasksDrafts.h"
#include "Tasks/TasksHandle.h"

#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class AddTaskButton;
class GroupName;
class NewTaskRow;
class PanelState;

// The header slice of a group's card: the group's name (a link to its project's page, a
// focus pick target), its status, its preview controls and add button, and under them the
// question where a focus block goes, the add-task row and the rename card while each is open.
// Its context menu is the group's action menu.
class GroupHeader final : public QWidget {
    Q_OBJECT

public:
    // `group` points into `list`, which the header keeps alive.
    GroupHeader(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                TaskList::Scope scope, PanelState* state, TasksHandle tasks,
                const TaskGroupPieces& pieces, QWidget* parent = nullptr);
    ~GroupHeader() override;

    const TaskList::Group& group() const { return *m_group; }
    // Takes the same group of a newer list, when the header draws alike from it (its name,
    // health, project and the add button's file), and acts on it from then on. False, and
    // nothing taken, otherwise, or while the header shows its add-task row.
    bool setGroup(std::shared_ptr<const TaskList> list, const TaskList::Group& group);
    const std::optional<NewTaskTarget>& target() const { return m_target; }
    const std::optional<RootPath>& pageLink() const { return m_link; }

    QWidget* headerRow() const { return m_row; }
    GroupName* name() const { return m_name; }
    // The status in the header row; null where a spacer stands instead or no factory is given.
    QWidget* status() const { return m_status; }
    bool showsStatus() const { return m_showsStatus; }
    AddTaskButton* addButton() const { return m_add; }
    NewTaskRow* newTaskRow() const { return m_newTask; }
    // The group name's pick action, empty when the name is no pick target.
    const std::function<void()>& pickAction() const { return m_pickAction; }

    // The group's action menu as it would open now; the caller owns it.
    static std::unique_ptr<QMenu> menu(TasksHandle tasks, std::shared_ptr<const TaskList> list,
                                       const TaskList::Group& group,
                                       const std::optional<NewTaskTarget>& target,
                                       const std::optional<RootPath>& link);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::shared_ptr<const TaskList> m_list;
    const TaskList::Group* m_group;
    TasksHandle m_tasks;
    std::optional<NewTaskTarget> m_target;
    std::optional<RootPath> m_link;
    QWidget* m_row = nullptr;
    GroupName* m_name = nullptr;
    QWidget* m_status = nullptr;
    bool m_showsStatus = false;
    AddTaskButton* m_add = nullptr;
    NewTaskRow* m_newTask = nullptr;
    std::function<void()> m_pickAction;
};

}  // namespace quorlen
