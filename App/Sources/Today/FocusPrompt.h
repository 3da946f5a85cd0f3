#pragma once

#include "TaskList/TaskList.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace quorlen {

class ChoiceRow;
class TaskIntents;
class TasksFocus;

// Asks for the day's focus ("What is your focus today?") with "Later" and "Select your #focus";
// while a focus is being picked it says "Click what to focus on" with only "Cancel".
class FocusPrompt final : public QWidget {
    Q_OBJECT

public:
    // `selectTodo`, when given, runs in place of the prompt's own switch to picking.
    FocusPrompt(std::shared_ptr<const TaskList> list, const TasksFocus& focus, TaskIntents& intents,
                std::function<void()> selectTodo, QWidget* parent = nullptr);
    ~FocusPrompt() override;

    QLabel* title() const { return m_title; }
    ChoiceRow* choices() const { return m_choices; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    std::shared_ptr<const TaskList> m_list;
    const TasksFocus& m_focus;
    TaskIntents& m_intents;
    std::function<void()> m_selectTodo;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    ChoiceRow* m_choices = nullptr;
};

}  // namespace quorlen
