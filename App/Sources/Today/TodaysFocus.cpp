/*
 * Keeps a focus lead for the Today list in step with the task state and the library snapshot. Both
 * signals lead to refresh, which creates, updates or removes the lead and hides the whole widget
 * when there is none. While the page is put away, refresh waits through an event filter instead,
 * and the page's next Show event runs it again.
 */
#include "Today/TodaysFocus.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Panel/PanelState.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksScopes.h"
#include "Tasks/TasksState.h"
#include "Today/FocusLead.h"
#include "Today/PutAway.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorlen {

TodaysFocus::TodaysFocus(PanelState& state, TasksHandle tasks, FocusViews views, QWidget* parent)
    : QWidget(parent), m_state(&state), m_tasks(tasks), m_views(std::move(views))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refresh();
    connect(&m_tasks.state(), &TasksState::listInputsChanged, this, &TodaysFocus::refresh);
    connect(&m_tasks.state().library(), &Library::snapshotChanged, this, &TodaysFocus::refresh);
}

void TodaysFocus::selectTodo()
{
    // m_state is a guarded pointer and may be null by now; picking can still start without the tab
    // change.
    if (m_state && m_state->tab() != PanelState::Tab::posts) {
        m_state->setTab(PanelState::Tab::tasks);
        m_state->setScope(m_tasks.state()
                              .scopes()
                              .scopeName(TaskList::Scope::today())
                              .value_or(QStringLiteral("Today")));
    }
    m_tasks.intents().clearRefusal();
    if (m_lead) m_tasks.intents().setPicking(m_lead->list()->promptID);
}

bool TodaysFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_waiting && event->type() == QEvent::Show) {
        // The filter and m_waiting are cleared before refresh, so that refresh can start a new
        // wait if a page above is still put away.
        m_waiting->removeEventFilter(this);
        m_waiting = nullptr;
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void TodaysFocus::refresh()
{
    if (QWidget* away = PutAway::above(*this)) {
        // Repeated signals during one wait leave the filter alone; a different page takes the wait
        // over from the old one.
        if (away != m_waiting) {
            if (m_waiting) m_waiting->removeEventFilter(this);
            m_waiting = away;
            away->installEventFilter(this);
        }
        return;
    }
    TasksState::SharedList list =
        m_tasks.state().list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                             std::nullopt, std::nullopt, false, m_tasks.state().timeSource().now());
    if (list) list = m_tasks.state().displayed(list);
    if (!list || !FocusLead::shows(*list, m_tasks)) {
        if (m_lead) {
            // deleteLater runs only once control is back in the event loop, so the lead is hidden
            // now, and calls still running inside it can finish.
            m_lead->hide();
            m_lead->deleteLater();
            m_lead = nullptr;
        }
        setVisible(false);
        return;
    }
    if (m_lead) {
        // Reusing the existing lead keeps the widget, and the pointer that lead() gives out,
        // across refreshes.
        m_lead->setList(list);
    } else {
        m_lead = new FocusLead(
            list, m_tasks, [this] { selectTodo(); }, m_state, m_views, this);
        layout()->addWidget(m_lead);
    }
    setVisible(true);
}

}  // namespace quorlen
