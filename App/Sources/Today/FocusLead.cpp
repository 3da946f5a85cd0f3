/*
 * Shows at most one of three children, the card, the offer or the prompt, at the top of the Today
 * list. Every change of list or controller state runs through `refresh`, which asks
 * `FocusLeadModel` what to show and either keeps the present child or clears it and builds
 * another. `m_shown` and the three child pointers record what is up, and the controller's count of
 * cards must match them. The list may not be null, since `refresh` dereferences it.
 */
#include "Today/FocusLead.h"

#include "Tasks/ListKey.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"
#include "Today/FocusCard.h"
#include "Today/FocusOffer.h"
#include "Today/FocusPrompt.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace quorlen {

FocusLead::FocusLead(std::shared_ptr<const TaskList> list, TasksHandle tasks,
                     std::function<void()> selectTodo, PanelState* state, FocusViews views,
                     QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_tasks(tasks),
      m_selectTodo(std::move(selectTodo)),
      m_state(state),
      m_views(std::move(views))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refresh();
    // The peek, the saved prompts and the picking state decide what shows.
    connect(&m_tasks.state(), &TasksState::listInputsChanged, this, &FocusLead::refresh);
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, &FocusLead::refresh);
}

FocusLead::~FocusLead()
{
    // Cards on screen are counted by the controller; this lead's go with it.
    if (m_card || m_offer) m_tasks.intents().cardShown(false);
    // The list is handed to `releaseOnPool` instead of being dropped here with the other members.
    releaseOnPool(std::move(m_list));
}

bool FocusLead::shows(const TaskList& list, TasksHandle tasks)
{
    return FocusLeadModel::shows(list.offer.has_value(), list.focus.has_value(),
                                 tasks.state().asksForFocus(list));
}

void FocusLead::setList(std::shared_ptr<const TaskList> list)
{
    // The new list is in place before the old one is given up, so `m_list` is never left empty in
    // between.
    releaseOnPool(std::exchange(m_list, std::move(list)));
    if (m_offer) m_offer->setList(m_list);
    refresh();
}

void FocusLead::clear()
{
    // Pairs with the `cardShown(true)` in `refresh`; the prompt is never counted.
    if (m_card || m_offer) m_tasks.intents().cardShown(false);
    for (QWidget* child : {static_cast<QWidget*>(m_card), static_cast<QWidget*>(m_offer),
                           static_cast<QWidget*>(m_prompt)})
        if (child) {
            // Deletion waits for the event loop, so the child is hidden now to keep it from
            // showing beside its successor.
            child->hide();
            child->deleteLater();
        }
    // Cleared so that neither a second `clear` nor the destructor uncounts the same card again.
    m_card = nullptr;
    m_offer = nullptr;
    m_prompt = nullptr;
}

void FocusLead::refresh()
{
    const TaskList& list = *m_list;
    const auto shown = FocusLeadModel::shown(list.offer.has_value(), list.focus.has_value(),
                                             m_tasks.state().asksForFocus(list));
    using Shown = FocusLeadModel::Shown;
    if (shown == Shown::card) {
        const auto item =
            FocusLeadModel::shownItem(list, m_tasks.state().focusQueue().peekIndex(list));
        // Another item gets a fresh card; the same item keeps its card.
        if (m_shown == Shown::card && m_card && m_card->key() == TaskList::key(*item) &&
            m_card->peek() == m_tasks.state().focusQueue().peekIndex(list))
            return;
        // Clearing first uncounts the old card before the new one is counted.
        clear();
        m_card = new FocusCard(*item, m_list, m_tasks, m_state, m_views, this);
        layout()->addWidget(m_card);
        m_tasks.intents().cardShown(true);
    } else if (shown == Shown::offer) {
        // A kept offer has already received the new list from `setList`.
        if (m_shown == Shown::offer && m_offer) return;
        clear();
        m_offer = new FocusOffer(m_list, *list.offer, m_tasks, this);
        layout()->addWidget(m_offer);
        m_tasks.intents().cardShown(true);
    } else if (shown == Shown::prompt) {
        if (m_shown == Shown::prompt && m_prompt) return;
        clear();
        m_prompt = new FocusPrompt(m_list, m_tasks.state().focusQueue(), m_tasks.intents(),
                                   m_selectTodo, this);
        layout()->addWidget(m_prompt);
    } else {
        clear();
    }
    m_shown = shown;
    // With nothing to show, the whole widget hides and takes no room in its parent's layout.
    setVisible(shown != Shown::nothing);
}

void FocusLead::keyPressEvent(QKeyEvent* event)
{
    const std::optional<ListKey> key = listKey(*event);
    // Other keys, and a peek that `press` turns down, go on to the base class.
    if ((key == ListKey::peekBack || key == ListKey::peekForward) &&
        m_tasks.intents().press(*key, *m_list)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorlen
