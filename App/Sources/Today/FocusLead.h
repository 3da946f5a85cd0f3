#pragma once

#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Today/FocusLeadModel.h"
#include "Today/FocusViews.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorlen {

class FocusCard;
class FocusOffer;
class FocusPrompt;
class PanelState;

// The slot at the top of Today: the focus offer when the list carries one, else the focus card
// of the current focus (or of the queued entry being peeked at), else the prompt for the day's
// focus when the controller asks for one. Alt+Left and Alt+Right step through the queue.
class FocusLead final : public QWidget {
    Q_OBJECT

public:
    FocusLead(std::shared_ptr<const TaskList> list, TasksHandle tasks,
              std::function<void()> selectTodo, PanelState* state, FocusViews views,
              QWidget* parent = nullptr);
    ~FocusLead() override;

    // Whether the lead has anything to show for the list.
    static bool shows(const TaskList& list, TasksHandle tasks);

    // A newly built list: the shown card stays while its item stays.
    void setList(std::shared_ptr<const TaskList> list);
    const std::shared_ptr<const TaskList>& list() const { return m_list; }

    FocusLeadModel::Shown shown() const { return m_shown; }
    FocusCard* card() const { return m_card; }
    FocusOffer* offer() const { return m_offer; }
    FocusPrompt* prompt() const { return m_prompt; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void clear();

    std::shared_ptr<const TaskList> m_list;
    TasksHandle m_tasks;
    std::function<void()> m_selectTodo;
    QPointer<PanelState> m_state;
    FocusViews m_views;
    FocusLeadModel::Shown m_shown = FocusLeadModel::Shown::nothing;
    FocusCard* m_card = nullptr;
    FocusOffer* m_offer = nullptr;
    FocusPrompt* m_prompt = nullptr;
};

}  // namespace quorlen
