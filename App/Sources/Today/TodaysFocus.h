#pragma once

#include "Tasks/TasksHandle.h"
#include "Today/FocusViews.h"

#include <QPointer>
#include <QWidget>

namespace quorlen {

class FocusLead;
class PanelState;

// Today's focus lead where the page's own list is not Today's: a project's page, the Posts tab
// and the Clipboard tab. It builds the Today list itself; without a snapshot it shows nothing.
// On a page put away it builds nothing until the page shows again.
class TodaysFocus final : public QWidget {
    Q_OBJECT

public:
    TodaysFocus(PanelState& state, TasksHandle tasks, FocusViews views = {},
                QWidget* parent = nullptr);

    // Null while the lead has nothing to show.
    FocusLead* lead() const { return m_lead; }
    // "Select your #focus" from here: to the Tasks tab's Today scope (the Posts tab stays),
    // then picking starts.
    void selectTodo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<PanelState> m_state;
    TasksHandle m_tasks;
    FocusViews m_views;
    FocusLead* m_lead = nullptr;
    // The page put away whose showing again the lead waits for, to follow what changed meanwhile.
    QPointer<QWidget> m_waiting;
};

}  // namespace quorlen
