#pragma once

#include "TaskList/TaskList.h"
#include "Tasks/TasksRow.h"
#include "Today/FocusViews.h"

#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace quorlen {

class TasksController;

// Every open #p0 task from every project in one card near the top of the list. Its menu makes
// the whole #p0 set the focus, asking inside the card where it goes while another focus leads,
// or ends that focus once the app keeps it.
class P0Card final : public QWidget {
    Q_OBJECT

public:
    P0Card(std::shared_ptr<const TaskList> list, std::optional<TasksRow> selection,
           TasksController& tasks, FocusViews views, QWidget* parent = nullptr);

    // Takes a newer build of the list: a row whose item is the same keeps its widget and acts
    // on the new list; only the rows that changed are made anew.
    bool setList(std::shared_ptr<const TaskList> list);

    // The one menu item, read from the kept focus when the menu opens.
    std::unique_ptr<QMenu> menu();
    QWidget* header() const { return m_header; }
    // The question where the #p0 focus goes; null while none is asked here.
    QWidget* placement() const { return m_placement; }
    const std::vector<QWidget*>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followQuestion();
    void followSelection();

    std::shared_ptr<const TaskList> m_list;
    std::optional<TasksRow> m_selection;
    TasksController& m_tasks;
    FocusViews m_views;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_placement = nullptr;
    std::vector<QWidget*> m_rows;
    std::vector<TasksRow> m_rowKeys;  // the list row each of `m_rows` draws
};

}  // namespace quorlen
