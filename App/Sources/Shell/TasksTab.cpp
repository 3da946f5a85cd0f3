#include "Shell/TasksTab.h"

#include "Model/Library.h"
#include "Model/SearchQuery.h"
#include "Panel/PanelView.h"
#include "Panel/ShownWidgets.h"
#include "Shell/Timing.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/ListQueries.h"
#include "Tasks/TasksController.h"
#include "Today/TasksView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksTab::TasksTab(TasksController& tasks, PanelState& state, QObject* parent)
    : PanelTab(parent), m_tasks(tasks), m_state(state), m_timing(std::make_unique<Timing>())
{
    // The requests go through the tab while it lives; the controller may outlive it.
    TasksRequests& requests = m_tasks.requests();
    connect(&requests, &TasksRequests::openRequested, this,
            [this](const RootPath& file, std::optional<qsizetype> line,
                   const std::optional<Anchor>& anchor) {
                emit openRequested(file, line ? std::optional<int>(int(*line)) : std::nullopt,
                                   anchor);
            });
    connect(&requests, &TasksRequests::copyRequested, this, &TasksTab::copyRequested);
    connect(&requests, &TasksRequests::showScopeRequested, this, &TasksTab::showScopeRequested);
    connect(&requests, &TasksRequests::showPageRequested, this, &TasksTab::showPageRequested);
    connect(&requests, &TasksRequests::closeDetailRequested, this, &TasksTab::closeDetailRequested);
    connect(&requests, &TasksRequests::beepRequested, this, &TasksTab::beepRequested);
    // The completion hold shows as one timed interval per hold.
    connect(&m_tasks, &TasksController::holdChanged, this, [this](std::optional<qint64> hold) {
        m_timing->holdChanged(hold);
        if (hold) ++m_holdsStarted;
        m_held = hold.has_value();
    });
}

TasksTab::~TasksTab() = default;

std::vector<PanelState::Tab> TasksTab::tabs() const
{
    return {PanelState::Tab::today, PanelState::Tab::tasks};
}

bool TasksTab::cancel()
{
    if (m_tasks.editors().adding()) {
        m_tasks.editors().closeAdding();
        return true;
    }
    if (m_tasks.focusQueue().cancelFocus() || m_tasks.focusQueue().cancelTickAll()) return true;
    if (m_tasks.focusQueue().picking()) {
        m_tasks.focusQueue().setPicking(std::nullopt);
        return true;
    }
    return m_tasks.focusQueue().endPeek() || m_tasks.selecting().clearSelection() ||
           m_tasks.focusQueue().closeCard();
}

bool TasksTab::undo()
{
    // The list the rows on screen come from, and the rows a refusal can be shown under.
    TaskList::Scope scope = TaskList::Scope::today();
    SearchQuery search;
    std::optional<ShowFile> files;
    TasksController::SharedList shown;
    const bool showsList = m_state.showsList();
    if (showsList) {
        const PanelState::Tab tab = m_state.tab() == PanelState::Tab::today
                                        ? PanelState::Tab::today
                                        : PanelState::Tab::tasks;
        scope = m_tasks.scopes().scope(m_state.scope(tab)).value_or(TaskList::Scope::today());
        search = SearchQuery(m_state.query());
        files = m_state.listFile();
        if (const auto drawn = m_tasks.list(m_state)) shown = m_tasks.displayed(drawn);
    }
    std::vector<IndexedItem> visible;
    const auto full = m_tasks.list(scope, m_state.showsTasks(), m_state.showsIdeas(), search, files,
                                   std::nullopt, std::nullopt, false, m_tasks.timeSource().now());
    if (full) {
        if (full->focus) visible.push_back(*full->focus);
        if (showsList) {
            const auto rows = ListQueries::groupRows(*full);
            visible.insert(visible.end(), rows.begin(), rows.end());
        }
    }
    QPointer<TasksTab> self(this);
    m_tasks.undo(visible, shown.get(), [self](const RootPath& file, const RefusalText& text) {
        if (self) self->refusedElsewhere(file, text);
    });
    return true;
}

void TasksTab::refusedElsewhere(const RootPath& file, const RefusalText& text)
{
    if (const auto row = m_tasks.rowForRefusal(file)) {
        m_state.endSearch();
        m_state.setTab(PanelState::Tab::tasks);
        m_state.setScope(row->scope);
        m_tasks.writer().show(text, row->item);
        return;
    }
    emit beepRequested();
}

bool TasksTab::listKey(const QKeyEvent& event)
{
    auto* view = m_view ? qobject_cast<TasksView*>(m_view->page()) : nullptr;
    return view && view->keyPressed(event);
}

bool TasksTab::enterList()
{
    if (!m_state.showsList()) return false;
    const auto list = m_tasks.list(m_state);
    if (!list) return false;
    m_state.setSearchFocused(false);
    // An existing selection is kept; without one the first row is selected.
    if (!m_tasks.selecting().selection(*list)) m_tasks.selecting().press(ListKey::down, *list);
    return true;
}

void TasksTab::addMenuItems(QMenu& menu)
{
    // The squash of the Clipboard tab and the one of the Today tab (which takes the clipboard's
    // old copies and the post draft with it) come with those tabs; until then they are left
    // out rather than shown dead.
    if (m_state.tab() != PanelState::Tab::tasks || !m_state.showsList()) return;
    const QString title =
        u"Squash Done in "_s + m_state.pickName().value_or(m_state.scope(PanelState::Tab::tasks));
    std::vector<IndexedItem> finished;
    if (const TasksController::SharedList list = m_tasks.list(m_state))
        for (const auto& row : list->finished()) finished.push_back(row.get());
    auto* item = new QAction(title, &menu);
    item->setEnabled(!finished.empty());
    QPointer<TasksController> tasks(&m_tasks);
    connect(item, &QAction::triggered, item, [tasks, finished] {
        if (tasks) tasks->squash(finished);
    });
    QAction* before = nullptr;
    const auto actions = menu.actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->isSeparator()) {
            before = i + 1 < actions.size() ? actions[i + 1] : nullptr;
            break;
        }
    if (!before &&
        std::none_of(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }))
        before = actions.isEmpty() ? nullptr : actions.front();
    menu.insertAction(before, item);
    menu.insertSeparator(before);
}

QStringList TasksTab::stateKeys() const
{
    return TasksController::keys();
}

void TasksTab::reset()
{
    m_tasks.reset();
}

void TasksTab::leave()
{
    m_tasks.leave();
}

void TasksTab::addStatus(QJsonObject& status) const
{
    status.insert(u"holds"_s, m_holdsStarted);
    status.insert(u"held"_s, m_held);
    auto* page = m_view ? qobject_cast<TasksView*>(m_view->page()) : nullptr;
    // The rows of the list the page shows, as the keys walk them.
    if (page) status.insert(u"rows"_s, qint64(m_tasks.shownState().rows(page->list())));
    // The search those rows are the result of: a slow one shows the rows before it until its
    // build is in.
    if (page && page->listSearch()) status.insert(u"listQuery"_s, *page->listSearch());
    // The selected row as drawn, so a tick can be seen to reach the screen from outside.
    bool told = false;
    if (page)
        ShownWidgets::each<TaskRow>(*page, [&](const TaskRow* row) {
            if (told || !row->selected()) return;
            status.insert(u"selectedDone"_s, row->item().item.status == ItemStatus::done);
            told = true;
        });
    // The focus whose detail page is open, by the name its title shows; empty when none is.
    status.insert(u"detail"_s, m_state.focusDetail().value_or(QString()));
    if (const auto& selected = m_tasks.selecting().selected())
        status.insert(u"selected"_s,
                      selected->file.path + u':' + QString::number(selected->line + 1));
}

std::optional<RootPath> TasksTab::placeOf(const QString& title) const
{
    const auto snapshot = m_tasks.library().snapshot();
    if (!snapshot) return std::nullopt;
    for (const auto& [name, scope] : TaskList::scopes(*snapshot))
        if (name == title && scope.isProject()) return scope.project;
    return std::nullopt;
}

std::optional<QString> TasksTab::scopeAt(const RootPath& place) const
{
    const auto snapshot = m_tasks.library().snapshot();
    if (!snapshot) return std::nullopt;
    for (const auto& [name, scope] : TaskList::scopes(*snapshot))
        if (scope.isProject() && scope.project == place) return name;
    return std::nullopt;
}

}  // namespace quorlen
