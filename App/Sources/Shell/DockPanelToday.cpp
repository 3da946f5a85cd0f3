#include "Shell/DockPanel.h"

#include "Panel/PanelView.h"
#include "Shell/TodayPieces.h"
#include "Tasks/TasksController.h"

#include <QKeyEvent>

namespace quorlen {

PanelPages DockPanel::pages()
{
    PanelPages pages;
    pages.tasks = [this](QWidget* parent) -> QWidget* {
        return new TasksView(*m_state, *m_tasks, m_preferences, m_clock, m_timers, todaySlots(),
                             parent);
    };
    pages.focusDetail = [this](QWidget* parent) { return m_todayPieces->focusDetail(parent); };
    return pages;
}

TasksView::Slots DockPanel::todaySlots()
{
    TasksView::Slots parts;
    m_todayPieces->addTo(parts);
    return parts;
}

bool DockPanel::listKey(QKeyEvent* event)
{
    auto* view = m_view ? qobject_cast<TasksView*>(m_view->page()) : nullptr;
    return view && view->keyPressed(*event);
}

}  // namespace quorlen
