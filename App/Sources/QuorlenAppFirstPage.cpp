// The first page kept beside the index for the next launch.
#include "QuorlenApp.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/SearchQuery.h"
#include "Panel/PanelView.h"
#include "Shell/DockPanel.h"
#include "Shell/FirstPageFiles.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksState.h"
#include "Today/TasksView.h"

#include <QTimer>

namespace quorlen {

namespace {

// Long enough for a launch's pages to settle and for a burst of changes to end; the page is
// kept once each time, off this thread.
constexpr int kKeepAfterMs = 3000;

}  // namespace

void QuorlenApp::watchFirstPage()
{
    m_firstPageTimer = std::make_unique<QTimer>();
    m_firstPageTimer->setSingleShot(true);
    m_firstPageTimer->setInterval(kKeepAfterMs);
    connect(m_firstPageTimer.get(), &QTimer::timeout, this, &QuorlenApp::keepFirstPage);
    const auto again = [this] {
        if (m_quitting || m_library->catchingUp() || m_library->showsFirstPage()) return;
        m_firstPageTimer->start();
    };
    connect(m_library.get(), &Library::refreshed, this, again);
    connect(m_library.get(), &Library::catchingUpChanged, this, again);
}

void QuorlenApp::keepFirstPage()
{
    if (m_quitting || !m_panel || !m_library->snapshot() || m_library->showsFirstPage()) return;
    // What the page shows now, and Today's list as its focus is drawn from it, whatever the
    // tab: both are the builds the panel already holds.
    std::vector<std::shared_ptr<const TaskList>> lists;
    if (auto* page = qobject_cast<TasksView*>(m_panel->view().page()); page && page->list())
        lists.push_back(page->list());
    if (auto today = m_panel->tasks().state().list(TaskList::Scope::today(), true, false,
                                                   SearchQuery(), std::nullopt, std::nullopt,
                                                   std::nullopt, true, Clock::system().now()))
        lists.push_back(std::move(today));
    if (lists.empty()) return;
    std::vector<const TaskList*> raw;
    for (const auto& list : lists) raw.push_back(list.get());
    m_library->keepFirstPage(FirstPageFiles::of(raw, FirstPageFiles::screenRows));
}

}  // namespace quorlen
