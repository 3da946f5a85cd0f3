#pragma once

#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksBlock.h"

#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class TaskIntents;

// The question shown when a task, or a block of tasks, is made the focus while another focus
// is current: "Focus Now", "Cancel" or "Focus Next", the last one primary.
class FocusPlacement final : public QWidget {
    Q_OBJECT

public:
    // A task: under the task's text.
    FocusPlacement(const IndexedItem& item, const IndexedItem& current, TaskIntents& intents,
                   QWidget* parent = nullptr);
    // A block (a section, file, project or the #p0 tasks): under its header or card.
    FocusPlacement(const TasksBlock& block, const IndexedItem& current, TaskIntents& intents,
                   QWidget* parent = nullptr);

    ChoiceRow* choiceRow() const { return m_row; }
    // The question above the answers, shown where nothing beside it says what is being placed
    // (the #p0 tasks, in their card); null elsewhere.
    QLabel* questionLabel() const { return m_question; }

    // "Focus the #p0s now, ahead of “ship the release”, or next, behind it?"
    static QString p0Question(const IndexedItem& current);

private:
    void place(std::function<void()> now, std::function<void()> cancel, std::function<void()> next,
               int leading, const std::optional<QString>& question = std::nullopt);

    ChoiceRow* m_row = nullptr;
    QLabel* m_question = nullptr;
};

// The block form has its own name where the page asks for it.
using BlockPlacement = FocusPlacement;

}  // namespace quorlen
