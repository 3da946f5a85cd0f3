#pragma once

#include "Panel/PanelTab.h"

#include <QPointer>

#include <memory>

namespace quorlen {

class PanelView;
class TasksController;
class Timing;
struct RefusalText;

// The Today and Tasks tabs as the dock panel holds them: the panel's keys, menus, reset and
// status reach the Tasks controller through this, and the controller's requests (open, copy,
// show a scope or a page, close the detail page, beep) leave it as this tab's signals.
class TasksTab final : public PanelTab {
    Q_OBJECT

public:
    // Takes over the controller's request services; `tasks` and `state` must outlive the tab.
    TasksTab(TasksController& tasks, PanelState& state, QObject* parent = nullptr);
    ~TasksTab() override;

    // The view the tab's pages are drawn in, once it exists: the list keys go to the list
    // drawn there.
    void setView(PanelView* view) { m_view = view; }

    std::vector<PanelState::Tab> tabs() const override;
    bool cancel() override;
    bool undo() override;
    bool listKey(const QKeyEvent& event) override;
    bool enterList() override;
    void addMenuItems(QMenu& menu) override;
    QStringList stateKeys() const override;
    void reset() override;
    void leave() override;
    void addStatus(QJsonObject& status) const override;
    std::optional<RootPath> placeOf(const QString& title) const override;
    std::optional<QString> scopeAt(const RootPath& place) const override;

private:
    // A refused undo whose file has no row on screen: shown where the file is listed.
    void refusedElsewhere(const RootPath& file, const RefusalText& text);

    TasksController& m_tasks;
    PanelState& m_state;
    QPointer<PanelView> m_view;
    std::unique_ptr<Timing> m_timing;
    // The completion holds so far and whether one is on, for the status answer.
    qint64 m_holdsStarted = 0;
    bool m_held = false;
};

}  // namespace quorlen
