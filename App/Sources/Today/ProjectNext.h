#pragma once

#include "Model/Clock.h"
#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskRowActions.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksRow.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace quorlen {

class PanelState;
class ProjectAllLink;
class TaskRow;

// A project's own page on Today: with a focus, the project's whole task list and "Remove
// Focus"; without one, its next five tasks under "Next" with a link to all of them on the
// Tasks tab. Every piece is absent when there is nothing to show; it keeps no state and is
// made again with the page.
class ProjectNext final : public QWidget {
    Q_OBJECT

public:
    struct Views {
        // The project's whole list as the task lists draw a group, with no row limit.
        std::function<QWidget*(const std::shared_ptr<const TaskList>& list,
                               const TaskList::Scope& scope,
                               const std::optional<TasksRow>& selection, QWidget* parent)>
            groupLines;
        // Shows another selected row in the whole list drawn by `groupLines`.
        std::function<void(QWidget* lines, const std::optional<TasksRow>& selection)> select;
        // What the task rows reach beyond the controller, and the views they show.
        TaskRowActions rowActions;
        TaskRowViews rowViews;
    };

    ProjectNext(RootPath project, PanelState& state, TasksHandle tasks, const Clock& clock,
                Views views, QWidget* parent = nullptr);

    const RootPath& project() const { return m_project; }
    // The parts, for tests; null when absent.
    QWidget* tasksPart() const { return m_tasksPart; }
    const std::vector<TaskRow*>& nextRows() const { return m_rows; }
    ProjectAllLink* allLink() const { return m_allLink; }
    QAbstractButton* removeButton() const { return m_remove; }

private:
    QWidget* focusTasks(const IndexedItem& focus);
    QWidget* nextTasks();
    // Draws the controller's selection as it moves, in place.
    void followSelection();

    RootPath m_project;
    PanelState& m_state;
    TasksHandle m_tasks;
    const Clock& m_clock;
    Views m_views;
    QWidget* m_tasksPart = nullptr;
    std::vector<TaskRow*> m_rows;
    std::vector<TasksRow> m_rowKeys;  // the list row each of `m_rows` draws
    // The list the selection is found in: the project's whole list with a focus, else its
    // next tasks.
    std::shared_ptr<const TaskList> m_shown;
    ProjectAllLink* m_allLink = nullptr;
    QAbstractButton* m_remove = nullptr;
};

}  // namespace quorlen
