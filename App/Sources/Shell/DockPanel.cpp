#include "Shell/DockPanel.h"

#include "Model/Preferences.h"
#include "Open/Opener.h"
#include "Panel/PanelView.h"
#include "Panel/PanelWindow.h"
#include "Rows/SquashNotices.h"
#include "Shell/CancelChain.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelPresenter.h"
#include "Shell/RevealLines.h"
#include "Shell/Timing.h"
#include "Shell/TodayPieces.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"
#include "Today/FocusFileWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPromise>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Every modifier a key equivalent may carry; the keypad flag is ignored.
constexpr Qt::KeyboardModifiers modifierFlags =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

DockPanel::DockPanel(Parts parts, QObject* parent)
    : QObject(parent),
      m_library(parts.library),
      m_preferences(parts.preferences),
      m_clock(parts.clock),
      m_opener(parts.opener),
      m_openSettings(std::move(parts.settings)),
      m_settings(m_openSettings()),
      m_timers(parts.timers)
{
    m_state = std::make_unique<PanelState>(m_openSettings(), m_timers);
    m_notices = std::make_unique<SquashNotices>(parts.clock);

    TasksController::Services services;
    Opener* opener = &parts.opener;
    services.open = [opener](const RootPath& file, std::optional<qsizetype> line,
                             const std::optional<Anchor>& anchor) {
        opener->open(file, line ? std::optional<int>(int(*line)) : std::nullopt, anchor);
    };
    services.beep = [] { QApplication::beep(); };
    // The Tasks controller's callbacks into the panel state.
    PanelState* state = m_state.get();
    services.closeDetail = [state] {
        if (state->focusDetail()) state->closeFocusDetail();
    };
    services.showPage = [state](const RootPath& place) {
        if (!state->query().isEmpty()) state->endSearch();
        state->setTab(PanelState::Tab::today);
        state->show(PanelState::TodayShow::all);
        state->pick(place);
    };
    services.showScope = [state](const QString& name) {
        state->endSearch();
        state->setTab(PanelState::Tab::tasks);
        state->setScope(name);
    };
    // The completion hold shows as one timed interval per hold.
    services.holdChanged = [timing = std::make_shared<Timing>(),
                            holds = m_holds](std::optional<qint64> hold) {
        timing->holdChanged(hold);
        if (hold) ++holds->started;
        holds->held = hold.has_value();
    };
    m_tasks = std::make_unique<TasksController>(m_library, m_preferences, *m_settings, parts.clock,
                                                services);
    m_itemActions = std::make_unique<TasksItemActions>(
        *m_tasks, m_preferences, parts.clock, &parts.opener, OpenWithApps::Installed(), nullptr);
    // focus.json beside the index: seeded with what it holds, so an unchanged focus is not
    // written again at launch, then kept in step with the Today list.
    m_focusFile = std::make_unique<FocusFileWriter>(
        FocusFileWriter::Parts{m_library.paths().focusFile(), parts.clock, m_timers});
    m_focusFile->seed();
    m_focusFile->watch(*m_tasks);
    m_todayPieces = std::make_unique<TodayPieces>(
        TodayPieces::Parts{*m_state, *m_tasks, m_preferences, parts.clock, *m_itemActions});

    m_window = std::make_unique<PanelWindow>(parts.x11);
    m_window->setWindowTitle(u"Quorlen"_s);
    // A first click on the panel while another app has the keyboard still acts.
    m_window->activatesOnClick = true;
    m_window->setTimers(m_timers);
    const double width =
        std::max(DockPlacement::minWidth, m_settings->value(u"panel.width"_s, 0.0).toDouble());
    m_window->resize(int(width), 600);
    m_window->setMinimumSize(1, 320);
    m_window->setAttribute(Qt::WA_TranslucentBackground);

    m_placement = std::make_unique<DockPlacement>(*m_window, *m_state, *m_settings, m_timers);
    m_placement->dockToEdges = m_preferences.dockToEdges();
    m_placement->keepInFront = m_preferences.keepInFront();
    m_placement->reduceMotion = parts.reduceMotion;
    m_presenter =
        std::make_unique<PanelPresenter>(*m_window, *m_placement, *m_state, *m_settings, m_timers);
    m_presenter->willShow = [notices = m_notices.get()] { notices->shown(); };
    connect(&m_library, &Library::added, this, &DockPanel::open);

    m_placement->updateLevel();
    // Keys of an older placement that nothing reads any more.
    m_settings->remove(u"panel.dockedTop"_s);
    m_settings->remove(u"panel.dockedHeight"_s);

    installCallbacks();

    m_view = new PanelView(*m_state, PanelView::Status::of(m_library), pages(), parts.clock,
                           m_timers, parts.reduceMotion, m_window.get());
    m_view->watch(m_library);
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
}

DockPanel::~DockPanel()
{
    m_focusFile.reset();
    m_presenter.reset();
    m_placement.reset();
    m_window.reset();
}

void DockPanel::installCallbacks()
{
    PanelWindow& window = *m_window;
    window.frameChanged = [this] { m_placement->frameChanged(); };
    window.displaysChanged = [this] { m_placement->displaysChanged(); };
    window.appDeactivated = [this] { m_presenter->otherAppActivated(); };
    window.keyHandler = [this](QKeyEvent* event) { return keyEquivalent(*event); };
    window.copyHandler = [this] { return m_seams.copyTile && m_seams.copyTile(); };
    window.cancelHandler = [this] { return cancel(); };
    // The Tasks list's keys reach it once the list is drawn in the panel.
    window.listKeyHandler = [this](QKeyEvent* event) { return listKey(event); };
    window.searchDownHandler = [this] { return m_state->searchFocused() && m_state->enterList(); };

    PanelState& state = *m_state;
    TasksController& tasks = *m_tasks;
    state.leaveView = [&tasks] { tasks.clearSelection(); };
    state.hide = [this] { hide(); };
    state.floatOrDock = [this](bool fullHeight) { m_placement->floatOrDock(fullHeight); };
    state.undo = [this] { undo(); };
    state.placeOf = [this](PanelState::TabKind kind,
                           const QString& title) -> std::optional<RootPath> {
        if (kind != PanelState::TabKind::tasks) return std::nullopt;
        const auto snapshot = m_library.snapshot();
        if (!snapshot) return std::nullopt;
        for (const auto& [name, scope] : TaskList::scopes(*snapshot))
            if (name == title && scope.isProject()) return scope.project;
        return std::nullopt;
    };
    state.scopeAt = [this](PanelState::TabKind kind, const RootPath& place) {
        if (kind != PanelState::TabKind::tasks) return std::optional<QString>();
        return scopeName(place);
    };
    state.hasFile = [this](ShowFile file) {
        const auto snapshot = m_library.snapshot();
        if (!snapshot) return false;
        const PanelState::Tab tab = m_state->tab() == PanelState::Tab::today
                                        ? PanelState::Tab::today
                                        : PanelState::Tab::tasks;
        const QString title = m_state->scope(tab);
        std::optional<TaskList::Scope> scope;
        if (title == u"All tasks"_s) scope = TaskList::Scope::all();
        for (const auto& [name, named] : TaskList::scopes(*snapshot))
            if (!scope && name == title) scope = named;
        return TaskList::has(file, *snapshot, scope.value_or(TaskList::Scope::today()));
    };
    state.appMenu = [this] {
        auto menu = m_appMenu ? m_appMenu() : std::make_unique<QMenu>();
        addListItems(*menu);
        return menu;
    };

    m_state->setDockedLeft(m_placement->edge() == DockPlacement::Edge::left);
    m_state->setDocks(m_preferences.dockToEdges());

    m_notices->panelShown = [window = QPointer<PanelWindow>(m_window.get())] {
        return window && window->isVisible();
    };
    m_tasks->setNotices(m_notices.get());
}

void DockPanel::setAppMenu(std::function<std::unique_ptr<QMenu>()> make)
{
    m_appMenu = std::move(make);
}

void DockPanel::show()
{
    m_presenter->show();
}

void DockPanel::hide()
{
    m_presenter->hide();
}

void DockPanel::toggleHere(bool fromMark)
{
    m_presenter->toggleHere(fromMark);
}

void DockPanel::restorePlace()
{
    m_placement->restorePlace();
}

void DockPanel::updateLevel()
{
    m_placement->keepInFront = m_preferences.keepInFront();
    m_placement->updateLevel();
}

void DockPanel::dockingChanged()
{
    m_placement->dockToEdges = m_preferences.dockToEdges();
    m_state->setDocks(m_preferences.dockToEdges());
    m_placement->dockingChanged();
}

std::optional<QString> DockPanel::scopeName(const RootPath& project) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    for (const auto& [name, scope] : TaskList::scopes(*snapshot))
        if (scope.isProject() && scope.project == project) return name;
    return std::nullopt;
}

void DockPanel::open(const Library::Added& added)
{
    std::vector<RootPath> places;
    if (added.kind == Library::Added::Kind::project) {
        places.push_back(added.path);
    } else if (const auto snapshot = m_library.snapshot()) {
        for (const ProjectInfo& project : snapshot->projects())
            if (project.ref.root == added.root) places.push_back(project.ref);
    }
    m_state->setTab(PanelState::Tab::tasks);
    const auto name = places.size() == 1 ? scopeName(places.front()) : std::nullopt;
    if (name) {
        m_state->endSearch();
        m_state->setTab(PanelState::Tab::tasks);
        m_state->setScope(*name);
    } else {
        m_state->setScope(u"Today"_s);
    }
    show();
}

bool DockPanel::cancel()
{
    TasksController& tasks = *m_tasks;
    PanelState& state = *m_state;
    return CancelChain::run({
        [&state] { return state.returnToSearchField(); },
        [&state] { return state.endSearch(); },
        [&tasks] { return tasks.cancelFocus(); },
        [&tasks] { return tasks.cancelTickAll(); },
        [&tasks] {
            if (!tasks.picking()) return false;
            tasks.setPicking(std::nullopt);
            return true;
        },
        [&tasks] { return tasks.endPeek() || tasks.clearSelection() || tasks.closeCard(); },
        [&state] { return state.focusDetail() && state.closeFocusDetail(); },
        [&state] { return state.hideBar(); },
    });
}

bool DockPanel::keyEquivalent(const QKeyEvent& event)
{
    const bool ctrlAlone = (event.modifiers() & modifierFlags) == Qt::ControlModifier;
    if (ctrlAlone && event.key() == Qt::Key_C && m_seams.copyTile && m_seams.copyTile())
        return true;
    return m_state->handleKey(event);
}

void DockPanel::undo()
{
    switch (m_state->tab()) {
        case PanelState::Tab::clipboard:
            if (m_seams.clipboardUndo && m_seams.clipboardUndo()) return;
            break;
        case PanelState::Tab::posts:
            if (m_seams.postsUndo) m_seams.postsUndo();
            return;
        case PanelState::Tab::today:
        case PanelState::Tab::tasks:
            break;
    }
    if (m_seams.tasksUndo) {
        m_seams.tasksUndo();
        return;
    }
    m_library.undoLast();
}

std::vector<QAction*> DockPanel::p0MenuItems(QObject* parent)
{
    QPointer<TasksController> tasks(m_tasks.get());
    if (tasks->kept().p0s) {
        auto* remove = new QAction(u"Remove Focus"_s, parent);
        connect(remove, &QAction::triggered, remove, [tasks] {
            if (tasks) tasks->unfocusP0s();
        });
        return {remove};
    }
    const std::optional<IndexedItem> focus = tasks->todayFocus();
    if (!focus) {
        auto* item = new QAction(u"Focus the #p0s"_s, parent);
        connect(item, &QAction::triggered, item, [tasks] {
            if (tasks) tasks->focusBlock(TasksBlock::p0s(), u"p0card"_s, std::nullopt);
        });
        return {item};
    }
    // With a focus today, the #p0s go ahead of it or behind it; the focus is the one at the
    // moment the menu was made.
    auto* item = new QAction(u"Focus the #p0s"_s, parent);
    auto* choices = new QMenu(u"Focus the #p0s"_s);
    connect(item, &QObject::destroyed, choices, &QObject::deleteLater);
    connect(choices->addAction(u"Focus Now"_s), &QAction::triggered, choices, [tasks, focus] {
        if (tasks) tasks->focusBlockNow(TasksBlock::p0s(), focus);
    });
    connect(choices->addAction(u"Focus Next"_s), &QAction::triggered, choices, [tasks, focus] {
        if (tasks) tasks->focusBlockNext(TasksBlock::p0s(), focus);
    });
    item->setMenu(choices);
    return {item};
}

std::vector<HugoSite> DockPanel::sites() const
{
    std::vector<HugoSite> sites;
    if (const auto snapshot = m_library.snapshot())
        for (const HugoSite& site : snapshot->sites())
            if (!site.posts.empty()) sites.push_back(site);
    std::stable_sort(sites.begin(), sites.end(), [](const HugoSite& a, const HugoSite& b) {
        return ProjectInfo::nameOrder(a.name, b.name);
    });
    return sites;
}

const QStringList& DockPanel::stateKeys()
{
    static const QStringList keys = [] {
        QStringList all{u"panel.edge"_s, u"panel.width"_s, u"panel.wasShown"_s,
                        u"panel.wasFloating"_s, u"panel.floatingFrame"_s};
        all << QStringList{u"panel.tab"_s,           u"panel.scopes"_s,
                           u"panel.pick"_s,          u"panel.filters"_s,
                           u"panel.postsShow"_s,     u"panel.fileChoice"_s,
                           u"panel.snoozedChoice"_s, u"panel.clipShow"_s,
                           u"panel.barShown"_s,      u"panel.projectCardOpen"_s,
                           u"panel.todayShow"_s};
        all << TasksController::keys();
        all << QStringList{
            u"projects.looked"_s,  u"projects.lookedSince"_s,     u"projects.reviewedFlags"_s,
            u"obsidianHintDone"_s, u"clipboard.accessCardSeen"_s, u"clipboard.lastFile"_s,
            u"posts.detail"_s};
        return all;
    }();
    return keys;
}

void DockPanel::resetState()
{
    for (const QString& key : stateKeys()) m_settings->remove(key);
    m_settings->sync();
    m_state->reset();
    // With no "panel.edge" stored the panel docks at the right.
    m_state->setDockedLeft(false);
    QRectF frame = m_window->frame();
    frame.setWidth(DockPlacement::minWidth);
    m_placement->move(frame);
    if (m_window->isVisible() && m_preferences.dockToEdges()) {
        if (const auto screen = m_window->screen()) {
            m_placement->setFloating(false);
            m_placement->move(m_placement->docked(*screen));
        }
    }
}

void DockPanel::addListItems(QMenu& menu)
{
    // The squash of the Clipboard tab and the one of the Today tab (which takes the clipboard's
    // old copies and the post draft with it) come with those tabs; until then they are left
    // out rather than shown dead.
    if (m_state->tab() != PanelState::Tab::tasks || !m_state->showsList()) return;
    const QString title =
        u"Squash Done in "_s + m_state->pickName().value_or(m_state->scope(PanelState::Tab::tasks));
    std::vector<IndexedItem> finished;
    if (const TasksController::SharedList list = m_tasks->list(*m_state))
        for (const auto& row : list->finished()) finished.push_back(row.get());
    auto* item = new QAction(title, &menu);
    item->setEnabled(!finished.empty());
    QPointer<TasksController> tasks(m_tasks.get());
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

void DockPanel::reveal(const ObsidianLink::Reveal& request, bool showing)
{
    m_state->setTab(PanelState::Tab::tasks);
    const quint64 reveal = ++m_reveals;
    const QString target = QDir::cleanPath(request.path);

    // The deepest watched folder holding the file: the shortest rest of the path.
    std::optional<std::pair<QString, QString>> found;
    for (const Library::Root& root : m_library.roots()) {
        const auto url = m_library.url(root.info.id);
        if (!url) continue;
        const QString folder = QDir::cleanPath(url->toLocalFile());
        if (!target.startsWith(folder + u'/')) continue;
        const QString relative = target.mid(folder.size() + 1);
        if (!found || relative.size() < found->second.size()) found = {root.info.id, relative};
    }
    if (showing) show();
    if (!found || !m_library.snapshot()) {
        emit revealed();
        return;
    }

    // The file is read on the pool; whichever comes first, its count or the time limit, lands.
    auto landed = std::make_shared<bool>(false);
    auto finish = [this, reveal, request, found, landed](std::optional<int> lineCount) {
        if (*landed || reveal != m_reveals) return;
        *landed = true;
        land(request, found->first, found->second, lineCount);
    };
    QTimer::singleShot(revealPatience, this, [finish] { finish(std::nullopt); });
    auto counted = std::make_shared<QPromise<std::optional<int>>>();
    counted->future().then(this, [finish](std::optional<int> count) { finish(count); });
    counted->start();
    QThreadPool::globalInstance()->start([counted, target] {
        counted->addResult(RevealLines::count(target, revealSizeCap));
        counted->finish();
    });
}

void DockPanel::land(const ObsidianLink::Reveal& request, const QString& root,
                     const QString& relative, std::optional<int> lineCount)
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) {
        emit revealed();
        return;
    }
    std::vector<const IndexedItem*> items;
    std::vector<ObsidianLink::Candidate> candidates;
    int largest = 1;
    for (const IndexedItem& indexed : snapshot->items()) {
        if (indexed.root != root || indexed.item.path != relative) continue;
        items.push_back(&indexed);
        const int line = int(indexed.item.line) + 1;
        candidates.push_back({line, indexed.item.anchor.text, indexed.item.anchor.heading});
        largest = std::max(largest, line);
    }
    const auto at = ObsidianLink::land(candidates, request.line, request.text, request.heading,
                                       lineCount.value_or(largest));
    const IndexedItem* hit = nullptr;
    if (at)
        for (const IndexedItem* item : items)
            if (int(item->item.line) + 1 == *at) {
                hit = item;
                break;
            }
    std::optional<RootPath> project = hit ? hit->project : std::nullopt;
    if (!project) {
        std::vector<RootPath> refs;
        for (const ProjectInfo& info : snapshot->projects()) refs.push_back(info.ref);
        project = IndexSnapshot::deepest(refs, RootPath{root, relative});
    }
    if (hit && project) {
        m_tasks->goTo(*hit, *project);
    } else if (!hit && project && scopeName(*project)) {
        m_tasks->services().showScope(*scopeName(*project));
    } else {
        m_state->setScope(u"All tasks"_s);
    }
    emit revealed();
}

QJsonObject DockPanel::status() const
{
    QJsonObject status{{u"visible"_s, m_window->isVisible()},
                       {u"tab"_s, PanelState::toRaw(m_state->tab())},
                       {u"scope"_s, m_state->scope(m_state->tab())}};
    status.insert(u"holds"_s, m_holds->started);
    status.insert(u"held"_s, m_holds->held);
    if (auto* page = qobject_cast<TasksView*>(m_view->page()))
        status.insert(u"rows"_s, page->rowCount());
    if (const auto& selected = m_tasks->selected())
        status.insert(u"selected"_s,
                      selected->file.path + u':' + QString::number(selected->line + 1));
    return status;
}

}  // namespace quorlen
