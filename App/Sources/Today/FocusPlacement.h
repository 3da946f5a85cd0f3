#pragma once

#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksBlock.h"

#include <QWidget>

namespace quorlen {

class ChoiceRow;
class TasksController;

// The question shown when a task, or a block of tasks, is made the focus while another focus
// is current: "Focus Now", "Cancel" or "Focus Next", the last one primary.
class FocusPlacement final : public QWidget {
    Q_OBJECT

public:
    // A task: under the task's text.
    FocusPlacement(const IndexedItem& item, const IndexedItem& current, TasksController& tasks,
                   QWidget* parent = nullptr);
    // A block (a section, file, project or the #p0 tasks): under its header or card.
    FocusPlacement(const TasksBlock& block, const IndexedItem& current, TasksController& tasks,
                   QWidget* parent = nullptr);

    ChoiceRow* choiceRow() const { return m_row; }

private:
    void place(std::function<void()> now, std::function<void()> cancel, std::function<void()> next,
               int leading);

    ChoiceRow* m_row = nullptr;
};

// The block form has its own name where the page asks for it.
using BlockPlacement = FocusPlacement;

}  // namespace quorlen
