#include "Today/TodaysFocus.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Panel/PanelState.h"
#include "Tasks/TasksController.h"
#include "Today/FocusLead.h"

#include <QVBoxLayout>

namespace quorlen {

TodaysFocus::TodaysFocus(PanelState& state, TasksController& tasks, FocusViews views,
                         QWidget* parent)
    : QWidget(parent), m_state(&state), m_tasks(tasks), m_views(std::move(views))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refresh();
    connect(&m_tasks, &TasksController::listInputsChanged, this, &TodaysFocus::refresh);
    connect(&m_tasks.library(), &Library::snapshotChanged, this, &TodaysFocus::refresh);
}

void TodaysFocus::selectTodo()
{
    if (m_state && m_state->tab() != PanelState::Tab::posts) {
        m_state->setTab(PanelState::Tab::tasks);
        m_state->setScope(
            m_tasks.scopes().scopeName(TaskList::Scope::today()).value_or(QStringLiteral("Today")));
    }
    m_tasks.writer().clearRefusal();
    if (m_lead) m_tasks.focusQueue().setPicking(m_lead->list()->promptID);
}

void TodaysFocus::refresh()
{
    TasksController::SharedList list =
        m_tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                     std::nullopt, std::nullopt, false, m_tasks.timeSource().now());
    if (list) list = m_tasks.displayed(list);
    if (!list || !FocusLead::shows(*list, m_tasks)) {
        if (m_lead) {
            m_lead->hide();
            m_lead->deleteLater();
            m_lead = nullptr;
        }
        setVisible(false);
        return;
    }
    if (m_lead) {
        m_lead->setList(list);
    } else {
        m_lead = new FocusLead(
            list, m_tasks, [this] { selectTodo(); }, m_state, m_views, this);
        layout()->addWidget(m_lead);
    }
    setVisible(true);
}

}  // namespace quorlen
