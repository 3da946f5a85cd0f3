/*
 * Puts the dock panel together and passes requests between its parts. The constructor makes the
 * state, the controllers, the tabs and the window with its placement and presenter, each after the
 * parts it is given, and joins them with callbacks. Afterwards copying, undo, list keys and menu
 * items go to the tab that shownTab finds, while Escape and undo have further places to try. A
 * reveal request takes a longer way: the file's lines are counted on a worker pool before land
 * picks a task, a project or the whole list. PanelState holds the tab and scope that these paths
 * read and change.
 */
#include "Shell/DockPanel.h"

#include "Clipboard.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/LatestCopyLine.h"
#include "Model/Preferences.h"
#include "Model/StateKeys.h"
#include "Open/InstalledApps.h"
#include "Open/Opener.h"
#include "Panel/PanelView.h"
#include "Panel/PanelWindow.h"
#include "Panel/ShownWidgets.h"
#include "Posts/PostsController.h"
#include "Posts/PostsLibrary.h"
#include "Posts/PostsTasks.h"
#include "Preview/HugoPreview.h"
#include "Projects/BoardRow.h"
#include "Projects/ProjectBoard.h"
#include "Projects/ProjectLooks.h"
#include "Projects/QuietFold.h"
#include "Rows/SquashNotices.h"
#include "Shell/CancelChain.h"
#include "Shell/ClipboardTab.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelPresenter.h"
#include "Shell/PostsTab.h"
#include "Shell/RevealLines.h"
#include "Shell/TasksTab.h"
#include "Shell/TodayPieces.h"
#include "TaskList/TaskList.h"
#include "TaskRows/ListSpring.h"
#include "TaskRows/OpenWithMenu.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"
#include "Today/FocusFileWriter.h"
#include "Welcome/Tour.h"
#include "WorkPool.h"
#include "X11Windows.h"

#include "FileManagerReveal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QSettings>
#include <QStandardPaths>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <ranges>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Every modifier a key equivalent may carry; the keypad flag is ignored.
constexpr Qt::KeyboardModifiers modifierFlags =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

// The settings are opened by calling m_openSettings, which therefore has to be initialized before
// m_settings. The order is that of the members in the class, not that of this list, so keep them
// in this order there. parts.settings has been moved from and must not be called in the body.
DockPanel::DockPanel(Parts parts, QObject* parent)
    : QObject(parent),
      m_library(parts.library),
      m_preferences(parts.preferences),
      m_clock(parts.clock),
      m_opener(parts.opener),
      m_tour(parts.tour),
      m_openSettings(std::move(parts.settings)),
      m_settings(m_openSettings()),
      m_timers(parts.timers)
{
    // The state gets a settings object of its own from the same function, not the one in
    // m_settings.
    m_state = std::make_unique<PanelState>(m_openSettings(), m_timers);
    m_notices = std::make_unique<SquashNotices>(parts.clock);

    m_tasks = std::make_unique<TasksController>(m_library, m_preferences, *m_settings, parts.clock,
                                                TasksOptions{});
    auto tasksTab = std::make_unique<TasksTab>(*m_tasks, *m_state);
    // The plain pointer is taken before ownership moves to addTab. The tab itself does not move,
    // so the pointer stays good while m_tabs keeps it.
    m_tasksTab = tasksTab.get();
    addTab(std::move(tasksTab));
    // A project scope's menu, from its title; the Posts tab puts its site menu in front.
    auto reveal = std::make_shared<std::unique_ptr<FileManagerReveal>>();
    // The file manager helper is made at the first use. It sits behind a shared_ptr so that the
    // callback can be copied, which a captured unique_ptr would prevent, and the copies share one
    // helper. When the helper reports that it could not show the folder, the folder above is
    // opened: for /home/me/site that is /home/me.
    m_tasks->projectMenus().setReach({&parts.opener, parts.tour, [reveal](const QUrl& folder) {
                                          if (!*reveal)
                                              *reveal = std::make_unique<FileManagerReveal>();
                                          const QUrl above = QUrl::fromLocalFile(
                                              QFileInfo(folder.toLocalFile()).absolutePath());
                                          (*reveal)->show(folder, [above](bool shown) {
                                              if (!shown) QDesktopServices::openUrl(above);
                                          });
                                      }});
    m_state->scopeMenu = [tasks = m_tasks.get()](const QString& scope) {
        return tasks->projectMenus().menu(scope);
    };
    // "Open With" lists what the desktop's applications say they open, as last read.
    m_itemActions = std::make_unique<TasksItemActions>(
        *m_tasks, m_preferences, parts.clock, &parts.opener,
        [installed = &parts.opener.installed()] { return installed->latest(); }, nullptr);
    // focus.json beside the index: seeded with what it holds, so an unchanged focus is not
    // written again at launch, then kept in step with the Today list.
    m_focusFile = std::make_unique<FocusFileWriter>(
        FocusFileWriter::Parts{m_library.paths().focusFile(), parts.clock, m_timers});
    m_focusFile->seed();
    m_focusFile->watch(*m_tasks);
    m_looks = std::make_unique<ProjectLooks>(*m_settings, parts.clock);
    // m_posts is made only in makePosts, further down. Both functions therefore look it up at each
    // call, and the first one answers none while it is still null.
    m_todayPieces = std::make_unique<TodayPieces>(
        TodayPieces::Parts{*m_state, *m_tasks, m_preferences, parts.clock, *m_itemActions,
                           [this] { return m_posts ? m_posts->squashingToday() : std::nullopt; },
                           [this] { return m_posts.get(); }});

    m_window = std::make_unique<PanelWindow>(parts.x11);
    m_window->setWindowTitle(u"Quorlen"_s);
    // A first click on the panel while another app has the keyboard still acts.
    m_window->activatesOnClick = true;
    m_window->setTimers(m_timers);
    // A missing key reads as 0, which the maximum raises to minWidth; so is a stored width that is
    // too narrow.
    const double width = std::max(DockPlacement::minWidth,
                                  m_settings->value(StateKeys::width.text(), 0.0).toDouble());
    m_window->resize(int(width), 600);
    m_window->setMinimumSize(1, 320);
    m_window->setAttribute(Qt::WA_TranslucentBackground);

    m_placement = std::make_unique<DockPlacement>(*m_window, *m_state, *m_settings, m_timers);
    m_placement->dockToEdges = m_preferences.dockToEdges();
    m_placement->keepInFront = m_preferences.keepInFront();
    m_placement->reduceMotion = parts.reduceMotion;
    m_presenter =
        std::make_unique<PanelPresenter>(*m_window, *m_placement, *m_state, *m_settings, m_timers);
    // Without X11 windows to ask, the app in front is unknown and the answer is none.
    m_systemClipboard = Platform::systemClipboard([x11 = parts.x11]() -> std::optional<QString> {
        return x11 ? x11->frontApp() : std::nullopt;
    });
    // Unless a folder is given, the images go beside the index: an index at /data/x puts them in
    // /data/Clipboard Images.
    m_clipboard = std::make_unique<ClipboardController>(
        *m_systemClipboard, parts.clock,
        ClipImageStore(parts.clipboardImages.isEmpty()
                           ? QFileInfo(m_library.paths().index()).path() + u"/Clipboard Images"_s
                           : parts.clipboardImages));
    // From here on the controller gets the functions through which it reaches the library and
    // preferences. Keep them above the call of ClipboardTab::wired, which may start the watch
    // straight away.
    m_clipboard->setDefaults(m_settings.get());
    // Copies are filed under the projects the panel lists, found by folder or by name.
    m_clipboard->scopes = [this] {
        std::vector<ClipboardController::Scope> listed;
        // Before the library has a snapshot the list is empty. Scopes that are not a project are
        // left out, since they have no folder to file a copy under.
        if (const auto snapshot = m_library.snapshot())
            for (const auto& [name, scope] : TaskList::scopes(*snapshot))
                if (scope.isProject()) listed.push_back({name, scope.project});
        return listed;
    };
    // A root the library cannot resolve gives an empty string, which a caller has to tell from a
    // folder.
    m_clipboard->rootFolder = [this](const QString& root) {
        const auto url = m_library.url(root);
        return url ? url->toLocalFile() : QString();
    };
    m_clipboard->performing = [this](const QString& title, const std::vector<FileChange>& changes) {
        return m_library.performing(title, changes);
    };
    m_clipboard->referencesName = [this] { return m_preferences.referencesName(); };
    m_clipboard->setExchange(m_library.paths().answers(), m_library.paths().questionLog());
    m_clipboard->rootIds = [this] {
        std::vector<QString> ids;
        for (const auto& known : m_library.roots()) ids.push_back(known.info.id);
        return ids;
    };
    m_clipboard->referencesFolder = [this] { return m_preferences.referencesFolder(); };
    m_clipboard->setReferencesFolder = [this](const QString& root) {
        m_preferences.setReferencesFolder(root);
    };
    m_clipboard->snapshot = [this] { return m_library.snapshot(); };
    m_clipboard->newTasksName = [this] { return m_preferences.newTasksName(); };
    m_clipboard->recordAppSide = [this](bool withWrite, std::function<void()> undo) {
        m_library.recordAppSide(withWrite, std::move(undo));
    };
    // A refusal names a folder by its root id, and this lookup turns the id into the name the
    // library gives that root. An id that belongs to no known root gives none.
    m_clipboard->refusalText = [this](const WriteRefusal& refusal) {
        return RefusalText::make(refusal, [this](const QString& id) -> std::optional<QString> {
            for (const auto& known : m_library.roots())
                if (known.info.id == id) return m_library.name(known);
            return std::nullopt;
        });
    };
    m_clipboard->openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_clipboard->openFile = [this](const QUrl& url) { m_opener.open(url, std::nullopt); };
    m_clipboard->openFolder = [this](const QUrl& url) { m_opener.openFolder(url, std::nullopt); };
    // addTab hands the tab back as a PanelTab. The cast is right because wired makes a
    // ClipboardTab. The call needs m_notices, m_state and m_tasksTab, which are set above.
    m_clipboardTab = static_cast<ClipboardTab*>(&addTab(
        ClipboardTab::wired(*m_clipboard, *m_notices, m_preferences, *m_state, *m_tasksTab)));
    // Uses the window, the item actions, the state and the tasks controller, so it cannot move
    // above them. It adds the Posts tab after the other two, and shownTab and tabOf ask the later
    // tabs first.
    makePosts();
    m_presenter->willShow = [notices = m_notices.get(), clipboard = m_clipboardTab] {
        notices->shown();
        clipboard->shown();
    };
    m_presenter->willHide = [clipboard = m_clipboardTab] { clipboard->hidden(); };
    connect(&m_library, &Library::added, this, &DockPanel::open);

    m_placement->updateLevel();
    // Keys of an older placement that nothing reads any more.
    for (const QString& key :
         StateKeys::named(StateKey::Kind::obsolete, StateKey::Owner::placement))
        m_settings->remove(key);

    // The callbacks are in place before the view is built on the same state, so anything the view
    // asks of the state while it is being made is answered.
    installCallbacks();

    m_view = new PanelView(*m_state, PanelView::Status::of(m_library), pages(), parts.clock,
                           m_timers, parts.reduceMotion, m_window.get());
    m_view->watch(m_library);
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    // The tasks tab was made long before the view, so it is given the view here, as the last step.
    m_tasksTab->setView(m_view);
}

// These four are taken down by hand, the dependent ones first. The presenter refers to the
// placement and the window, and the placement refers to the window, so the window goes after both.
// It takes the PanelView with it, which is built on m_state, while the state is still alive. The
// focus file writer watches the tasks controller and goes before that too.
DockPanel::~DockPanel()
{
    m_focusFile.reset();
    m_presenter.reset();
    m_placement.reset();
    m_window.reset();
}

// Joins the window, the state and the notices to this object. Most of these functions capture
// this, so they may be called only while the panel lives. They look up the shown tab, the snapshot
// and the preferences at each call and keep nothing from the time they were set.
void DockPanel::installCallbacks()
{
    PanelWindow& window = *m_window;
    window.frameChanged = [this] { m_placement->frameChanged(); };
    window.displaysChanged = [this] { m_placement->displaysChanged(); };
    window.appDeactivated = [this] { m_presenter->otherAppActivated(); };
    window.keyHandler = [this](QKeyEvent* event) { return keyEquivalent(*event); };
    window.copyHandler = [this] {
        PanelTab* shown = shownTab();
        // The Clipboard tab is asked through copyOpenTile, which lets selected text win over the
        // open copy. Other tabs are asked directly.
        if (shown == m_clipboardTab) return copyOpenTile();
        return shown && shown->copy();
    };
    window.cancelHandler = [this] { return cancel(); };
    // The shown tab's list keys, and Down from the search field into its list.
    window.listKeyHandler = [this](QKeyEvent* event) {
        PanelTab* shown = shownTab();
        return shown && shown->listKey(*event);
    };
    // The list is entered only from the search field; with the focus anywhere else the answer is
    // false and the state's function is not called. That function is set just below, and is looked
    // up only when the key comes.
    window.searchDownHandler = [this] { return m_state->searchFocused() && m_state->enterList(); };

    PanelState& state = *m_state;
    state.enterList = [this] {
        PanelTab* shown = shownTab();
        return shown && shown->enterList();
    };
    // Every tab drops what belonged to the view left, shown or not.
    state.leaveView = [this] {
        for (const auto& tab : m_tabs) tab->leave();
    };
    state.hide = [this] { hide(); };
    state.floatOrDock = [this](bool fullHeight) { m_placement->floatOrDock(fullHeight); };
    state.undo = [this] { undo(); };
    state.placeOf = [this](PanelState::TabKind kind,
                           const QString& title) -> std::optional<RootPath> {
        PanelTab* tab = tabOf(kind);
        return tab ? tab->placeOf(title) : std::nullopt;
    };
    // When no tab draws that kind the answer is none, as for placeOf above.
    state.scopeAt = [this](PanelState::TabKind kind, const RootPath& place) {
        PanelTab* tab = tabOf(kind);
        return tab ? tab->scopeAt(place) : std::nullopt;
    };
    // The project picker's entries and today's projects come from the Tasks controller.
    state.pickerEntries = [this] { return m_tasks->scopes().pickerEntries(); };
    state.todayProjects = [this] { return m_tasks->todayProjects(); };
    state.scopeImage = [this](const QString& name) {
        return m_tasks->projectMenus().healthImage(name);
    };
    // The Today tab is asked about its own scope. Any other tab, the Clipboard tab included, uses
    // the scope of the Tasks tab. Without a snapshot no file is there to show.
    state.hasFile = [this](ShowFile file) {
        const auto snapshot = m_library.snapshot();
        if (!snapshot) return false;
        const PanelState::Tab tab = m_state->tab() == PanelState::Tab::today
                                        ? PanelState::Tab::today
                                        : PanelState::Tab::tasks;
        const QString title = m_state->scope(tab);
        std::optional<TaskList::Scope> scope;
        // "All tasks" is settled first, and the loop then leaves it alone because scope is already
        // set. Otherwise the first scope of that name wins, and a title that matches nothing falls
        // back to today's scope.
        if (title == u"All tasks"_s) scope = TaskList::Scope::all();
        for (const auto& [name, named] : TaskList::scopes(*snapshot))
            if (!scope && name == title) scope = named;
        return TaskList::has(file, *snapshot, scope.value_or(TaskList::Scope::today()));
    };
    // m_appMenu is read when a menu is wanted, so setAppMenu may come after this. Until then the
    // menu starts empty and holds just what the shown tab adds.
    state.appMenu = [this] {
        auto menu = m_appMenu ? m_appMenu() : std::make_unique<QMenu>();
        addListItems(*menu);
        return menu;
    };

    // Gives the state its first values for the edge and for docking; dockingChanged brings the
    // docking one up to date later.
    m_state->setDockedLeft(m_placement->edge() == DockPlacement::Edge::left);
    m_state->setDocks(m_preferences.dockToEdges());

    // The destructor deletes the window while the notices still exist. The QPointer turns null
    // then, and the answer becomes false instead of a read of a deleted window.
    m_notices->panelShown = [window = QPointer<PanelWindow>(m_window.get())] {
        return window && window->isVisible();
    };
    m_tasks->setNotices(m_notices.get());
}

void DockPanel::setAppMenu(std::function<std::unique_ptr<QMenu>()> make)
{
    m_appMenu = std::move(make);
}

void DockPanel::setClipboardTransform(
    std::function<std::optional<QString>(ClipTransform)> transform)
{
    m_clipboardTab->transformClipboard = std::move(transform);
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

// The placement works from its own copy of the preference, so the copy has to be renewed before
// the level is set.
void DockPanel::updateLevel()
{
    m_placement->keepInFront = m_preferences.keepInFront();
    m_placement->updateLevel();
}

// Both copies of the docking preference, in the placement and in the state, are renewed before the
// placement acts on the change.
void DockPanel::dockingChanged()
{
    m_placement->dockToEdges = m_preferences.dockToEdges();
    m_state->setDocks(m_preferences.dockToEdges());
    m_placement->dockingChanged();
}

std::optional<QString> DockPanel::scopeName(const RootPath& project) const
{
    return m_tasksTab->scopeAt(project);
}

// Shows what has just been added. A project stands for itself; for any other kind the projects
// under the added root are gathered. Exactly one place with a name opens as that scope. None or
// several, say a folder with three projects, open Today, and so does a folder added while there is
// no snapshot.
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
        // Set again after the search has ended, so that the Tasks tab is the one showing whatever
        // endSearch did to the tab.
        m_state->setTab(PanelState::Tab::tasks);
        m_state->setScope(*name);
    } else {
        m_state->setScope(u"Today"_s);
    }
    show();
}

// Escape closes one thing at a time, from the innermost outwards: first the way back to the search
// field, then the search, something open in a tab, the focus detail and last the bar. Each step
// must answer true only if it closed something, because the first true ends the walk. False from
// the whole chain means that there was nothing to close.
bool DockPanel::cancel()
{
    PanelState& state = *m_state;
    return CancelChain::run({
        [&state] { return state.returnToSearchField(); },
        [&state] { return state.endSearch(); },
        [this] {
            // The tab on screen first; the others keep what they opened while out of sight.
            PanelTab* shown = shownTab();
            if (shown && shown->cancel()) return true;
            for (const auto& tab : m_tabs)
                if (tab.get() != shown && tab->cancel()) return true;
            return false;
        },
        [&state] { return state.focusDetail() && state.closeFocusDetail(); },
        [&state] { return state.hideBar(); },
    });
}

bool DockPanel::keyEquivalent(const QKeyEvent& event)
{
    // Masking first drops flags such as the keypad's. Ctrl+Shift+C still fails the comparison,
    // because Shift is among the flags kept.
    const bool ctrlAlone = (event.modifiers() & modifierFlags) == Qt::ControlModifier;
    if (ctrlAlone && event.key() == Qt::Key_C) {
        PanelTab* shown = shownTab();
        // When nothing was copied the key is not used up but goes on to the state's own handling.
        if (shown == m_clipboardTab ? copyOpenTile() : shown && shown->copy()) return true;
    }
    return m_state->handleKey(event);
}

// Answers whether the open copy was copied. Every test that fails gives false, which leaves the
// key to others.
bool DockPanel::copyOpenTile()
{
    // A selection in a text field is the field's to copy.
    const QWidget* focus = QApplication::focusWidget();
    // With no widget in focus the casts give null, and these tests let the copy go ahead.
    if (const auto* line = qobject_cast<const QLineEdit*>(focus); line && line->hasSelectedText())
        return false;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus);
        text && text->textCursor().hasSelection())
        return false;
    // QPlainTextEdit does not derive from QTextEdit, so the cast above misses it and it needs a
    // test of its own.
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(focus);
        text && text->textCursor().hasSelection())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(focus); label && label->hasSelectedText())
        return false;
    if (!m_window->isVisible() || m_state->tab() != PanelState::Tab::clipboard) return false;
    return m_clipboardTab->copy();
}

void DockPanel::openLatestCopy()
{
    // front() on an empty list is undefined, so this check has to stay ahead of it. It also leaves
    // the tab as it was when there is nothing to open.
    if (m_clipboard->entries().empty()) return;
    m_state->setTab(PanelState::Tab::clipboard);
    m_clipboard->setExpanded(m_clipboard->entries().front().id);
}

// Tries three places in turn and stops at the first that undid something: the shown tab, the tasks
// tab and the library's latest change.
void DockPanel::undo()
{
    PanelTab* shown = shownTab();
    if (shown && shown->undo()) return;
    // Nothing of the shown tab's own: the latest change on the Tasks side.
    if (shown != m_tasksTab && m_tasksTab->undo()) return;
    m_library.undoLast();
}

// Gives a single item in each of three cases: one that removes the focus when the block is already
// focused, a plain one when today has no focus, and one with a submenu when something else has it.
// The item belongs to the given parent until somebody gives it another.
std::vector<QAction*> DockPanel::p0MenuItems(QObject* parent)
{
    // The actions can outlive the controller. The QPointer turns null then and a click does
    // nothing.
    QPointer<TasksController> tasks(m_tasks.get());
    if (tasks->focusQueue().kept().p0s) {
        auto* remove = new QAction(u"Remove Focus"_s, parent);
        connect(remove, &QAction::triggered, remove, [tasks] {
            if (tasks) tasks->focusQueue().unfocusP0s();
        });
        return {remove};
    }
    const std::optional<IndexedItem> focus = tasks->todayFocus();
    if (!focus) {
        auto* item = new QAction(u"Focus the #p0s"_s, parent);
        connect(item, &QAction::triggered, item, [tasks] {
            if (tasks) tasks->focusQueue().focusBlock(TasksBlock::p0s(), u"p0card"_s, std::nullopt);
        });
        return {item};
    }
    // With a focus today, the #p0s go ahead of it or behind it; the focus is the one at the
    // moment the menu was made.
    auto* item = new QAction(u"Focus the #p0s"_s, parent);
    auto* choices = new QMenu(u"Focus the #p0s"_s);
    // setMenu does not take ownership, and a QMenu can have only a widget as parent, while the
    // parent here is any QObject. The submenu is therefore deleted when its item is destroyed;
    // without this it would leak with each menu made.
    connect(item, &QObject::destroyed, choices, &QObject::deleteLater);
    connect(choices->addAction(u"Focus Now"_s), &QAction::triggered, choices, [tasks, focus] {
        if (tasks) tasks->focusQueue().focusBlockNow(TasksBlock::p0s(), focus);
    });
    connect(choices->addAction(u"Focus Next"_s), &QAction::triggered, choices, [tasks, focus] {
        if (tasks) tasks->focusQueue().focusBlockNext(TasksBlock::p0s(), focus);
    });
    item->setMenu(choices);
    return {item};
}

// Lists the sites with at least one post, in name order. The stable sort leaves sites of equal
// name in the order of the snapshot, and without a snapshot the list is empty.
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

// Joins the panel's own view keys with those of the tabs, each key once even when two sources name
// it. resetState removes exactly this list, so a key that is missing here survives a reset.
QStringList DockPanel::stateKeys() const
{
    QStringList keys = StateKeys::named(StateKey::Kind::view);
    for (const auto& tab : m_tabs)
        for (const QString& key : tab->stateKeys())
            if (!keys.contains(key)) keys << key;
    return keys;
}

// Brings the panel back to its defaults while it runs. The stored keys go first, then the state
// and the tabs are reset, then the window is put back to its place, and at the end the keys are
// removed once more.
void DockPanel::resetState()
{
    const auto forget = [this] {
        for (const QString& key : stateKeys()) m_settings->remove(key);
        m_looks->reload();
    };
    // Removed ahead of the resets, so that anything which reads its settings again on the way
    // finds no old value.
    forget();
    m_state->reset();
    for (const auto& tab : m_tabs) tab->reset();
    // Lines closing and cards leaving end with the state they came from.
    ListSpring::finishAll();
    // With no "panel.edge" stored the panel docks at the right.
    m_state->setDockedLeft(false);
    QRectF frame = m_window->frame();
    // Only the width changes here; a window that is hidden or not docking keeps its place.
    frame.setWidth(DockPlacement::minWidth);
    m_placement->move(frame);
    if (m_window->isVisible() && m_preferences.dockToEdges()) {
        if (const auto screen = m_window->screen()) {
            // A panel that had been pulled off its edge stops floating before it gets the docked
            // frame.
            m_placement->setFloating(false);
            m_placement->move(m_placement->docked(*screen));
        }
    }
    // Going back to the defaults wrote some keys again (the state's setters, the window's
    // place); a reset leaves them absent, so they read as their defaults until the user
    // changes something.
    forget();
}

void DockPanel::addListItems(QMenu& menu)
{
    if (PanelTab* shown = shownTab()) shown->addMenuItems(menu);
}

// Goes to the task or project that a link points at. The watched folder is found here, the file's
// lines are counted on the pool, and land does the rest. The signal revealed comes once per
// request, also when there is nothing to show, except that a request overtaken by a newer one ends
// without it.
void DockPanel::reveal(const ObsidianLink::Reveal& request, bool showing)
{
    m_state->setTab(PanelState::Tab::tasks);
    // Numbers the requests. A count or time limit that arrives under an older number than
    // m_reveals is dropped in finish.
    const quint64 reveal = ++m_reveals;
    const QString target = QDir::cleanPath(request.path);

    // The deepest watched folder holding the file: the shortest rest of the path.
    std::optional<std::pair<QString, QString>> found;
    for (const Library::Root& root : m_library.roots()) {
        const auto url = m_library.url(root.info.id);
        if (!url) continue;
        const QString folder = QDir::cleanPath(url->toLocalFile());
        // The added slash keeps /home/me/work from claiming a file in /home/me/workshop.
        if (!target.startsWith(folder + u'/')) continue;
        // The extra one skips the slash. With /a and /a/b both watched, /a/b/x.md leaves "b/x.md"
        // and "x.md", and the shorter rest wins.
        const QString relative = target.mid(folder.size() + 1);
        if (!found || relative.size() < found->second.size()) found = {root.info.id, relative};
    }
    // The panel comes up even when no watched folder holds the file.
    if (showing) show();
    if (!found || !m_library.snapshot()) {
        emit revealed();
        return;
    }

    // The file is read on the pool; whichever comes first, its count or the time limit, lands.
    auto landed = std::make_shared<bool>(false);
    // Two callers hold a copy of this function, so the flag is shared between them. It needs no
    // lock: the timer and the future both have this as context and so call it on this object's
    // thread. found is set here, because the return above has dealt with the empty case.
    auto finish = [this, reveal, request, found, landed](std::optional<int> lineCount) {
        if (*landed || reveal != m_reveals) return;
        *landed = true;
        land(request, found->first, found->second, lineCount);
    };
    // Past the limit the request lands without a count, and land makes do with the lines of the
    // tasks it knows.
    QTimer::singleShot(revealPatience, this, [finish] { finish(std::nullopt); });
    // A QPromise can be moved but not copied; the shared_ptr lets the job below be copied. The
    // continuation is attached before the job is queued.
    auto counted = std::make_shared<QPromise<std::optional<int>>>();
    counted->future().then(this, [finish](std::optional<int> count) { finish(count); });
    counted->start();
    // The job captures the promise and the path but not this, so it may still be running when the
    // panel is gone.
    WorkPool::instance()->start([counted, target] {
        counted->addResult(RevealLines::count(target, revealSizeCap));
        counted->finish();
    });
}

// Picks what to show for a file at the path relative under the given root. The tasks of that file
// are offered with their line, text and heading, and ObsidianLink::land answers with the line of
// one of them or none. A task with a project is selected there; without a task the file's project
// is shown; in the remaining cases it is the list of all tasks.
void DockPanel::land(const ObsidianLink::Reveal& request, const QString& root,
                     const QString& relative, std::optional<int> lineCount)
{
    // Read afresh, since the index may have changed or gone while the lines were being counted.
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
        // The index counts lines from 0 and the link from 1, so a stored 11 is offered as 12. The
        // search for the hit below adds the same one.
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
    // Without a task, or with one that names no project, the file's path decides: the deepest
    // project folder that contains it.
    if (!project) {
        std::vector<RootPath> refs;
        for (const ProjectInfo& info : snapshot->projects()) refs.push_back(info.ref);
        project = IndexSnapshot::deepest(refs, RootPath{root, relative});
    }
    // A project that the tasks tab has no name for cannot be shown as a scope, so it ends in the
    // last branch.
    if (hit && project) {
        m_tasks->selecting().goTo(*hit, *project);
    } else if (!hit && project && scopeName(*project)) {
        showScope(*scopeName(*project));
    } else {
        m_state->setScope(u"All tasks"_s);
    }
    emit revealed();
}

// Describes the panel as it is on screen now. The fields for the open menu, the board and the
// latest-copy line are left out while those are not shown, so a reader has to allow for their
// absence.
QJsonObject DockPanel::status() const
{
    QJsonObject status{
        {u"visible"_s, m_window->isVisible()},        {u"tab"_s, PanelState::toRaw(m_state->tab())},
        {u"scope"_s, m_state->scope(m_state->tab())}, {u"bar"_s, m_state->barShown()},
        {u"searching"_s, m_state->searching()},       {u"query"_s, m_state->query()}};
    // The tabs write into one object, where a later insert of the same key replaces the earlier
    // value; their keys must therefore differ from each other and from those above.
    for (const auto& tab : m_tabs) tab->addStatus(status);
    // Where a person would click the controls shown now, by their spoken names, for the
    // programs that drive the running app from outside.
    QJsonObject targets;
    ShownWidgets::each<Clickable>(*m_window, [&](Clickable* control) {
        if (control->isVisible() && !control->spokenName().isEmpty()) {
            // The point is in screen coordinates. If two visible controls share a spoken name,
            // only the last one visited stays in the list.
            const QPoint centre = control->mapToGlobal(control->rect().center());
            targets.insert(control->spokenName(), QJsonArray{centre.x(), centre.y()});
        }
    });
    status.insert(u"targets"_s, targets);
    // The entries of the menu open now, the innermost one: "-" for a separator, a disabled
    // entry in brackets.
    if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget())) {
        QJsonArray entries;
        for (const QAction* action : menu->actions())
            entries.append(action->isSeparator() ? u"-"_s
                           : action->isEnabled() ? action->text()
                                                 : u'[' + action->text() + u']');
        status.insert(u"menu"_s, entries);
    }
    if (auto* board = m_window->findChild<ProjectBoard*>(); board && board->isVisible()) {
        QJsonArray rows;
        for (BoardRow* row : board->rows())
            if (row->isVisible()) rows.append(row->row().name);
        status.insert(u"boardRows"_s, rows);
        if (QuietFold* fold = board->fold()) status.insert(u"quietFold"_s, fold->text());
    }
    if (const auto* line = m_window->findChild<const LatestCopyLine*>()) {
        if (line->isVisible()) {
            const QPoint at = line->mapToGlobal(QPoint(line->width() / 4, line->height() / 2));
            status.insert(u"latestCopyAt"_s, QJsonArray{at.x(), at.y()});
        }
    }
    return status;
}

// Makes the posts controller and everything it is given. The library, tasks and preview objects
// are passed by reference and kept as members for that reason. The controller reaches the desktop
// only through the functions of system, which makes this the place to change how files, pages and
// folders open.
void DockPanel::makePosts()
{
    m_postsLibrary = PostsLibrary::of(m_library);
    m_postsTasks = PostsTasks::of(*m_tasks);
    m_preview = std::make_unique<HugoPreview>(HugoPreview::Options{
        .logFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/logs"_s});
    PostsController::System system;
    system.openFile = [opener = &m_opener](const RootPath& file) {
        opener->open(file, std::nullopt, std::nullopt);
    };
    system.openLine = [opener = &m_opener](const RootPath& file, int line) {
        opener->open(file, line, std::nullopt);
    };
    system.openFolder = [opener = &m_opener](const QUrl& folder, const QUrl& root) {
        opener->openFolder(folder, root);
    };
    // The answer comes later, as a future. For a folder /work/site it is the editor resolved for
    // /work/site/.quorlen-folder; no choice, or a first choice without an editor, gives none.
    system.editor = [opener = &m_opener](const QUrl& folder, const QUrl& root) {
        // A folder's editor is the one its pseudo file would open in.
        return opener
            ->resolve(QUrl::fromLocalFile(folder.toLocalFile() + u"/.quorlen-folder"_s), root)
            .then([](const std::vector<EditorResolver::Choice>& found) -> std::optional<QString> {
                if (found.empty() || !found.front().editor) return std::nullopt;
                return name(*found.front().editor);
            });
    };
    system.openWith = [actions = m_itemActions.get()](QMenu& menu, const QUrl& url) {
        OpenWithMenu(url, *actions).addTo(menu);
    };
    // The destructor deletes the window before the posts controller, so the function below must be
    // able to find it gone.
    QPointer<PanelWindow> window(m_window.get());
    system.openURL = [window](const QUrl& url, bool front) {
        QDesktopServices::openUrl(url);
        // A page opened behind the panel leaves the keyboard with the panel.
        if (!front && window && window->isVisible()) window->activateWindow();
    };
    // Shared for the same reason as in the constructor, but a separate helper, also made at the
    // first use.
    auto reveal = std::make_shared<std::unique_ptr<FileManagerReveal>>();
    system.reveal = [reveal](const QUrl& url) {
        if (!*reveal) *reveal = std::make_unique<FileManagerReveal>();
        (*reveal)->show(url, [](bool) {});
    };
    system.copy = [](const QString& text) {
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    };
    system.beep = [] { QApplication::beep(); };
    m_posts =
        std::make_unique<PostsController>(*m_postsLibrary, *m_postsTasks, m_preferences,
                                          *m_settings, *m_preview, m_clock, std::move(system));
    addTab(PostsTab::wired(*m_posts, *m_state));
}

// Takes ownership of a tab and connects its requests to the panel. The order of the calls matters:
// for a view that two tabs draw, the one added later is asked.
PanelTab& DockPanel::addTab(std::unique_ptr<PanelTab> tab)
{
    // Taken before the pointer is moved into m_tabs, after which tab is null. The object stays
    // where it is, so the reference is still good to return.
    PanelTab& added = *tab;
    connect(&added, &PanelTab::openRequested, this,
            [opener = &m_opener](const RootPath& file, std::optional<int> line,
                                 const std::optional<Anchor>& anchor) {
                opener->open(file, line, anchor);
            });
    connect(&added, &PanelTab::copyRequested, this, [](const QString& text) {
        auto* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return;
        // One plain-text form replaces everything the clipboard held, images included.
        auto* data = new QMimeData;
        data->setText(text);
        clipboard->setMimeData(data);
    });
    connect(&added, &PanelTab::showScopeRequested, this, &DockPanel::showScope);
    connect(&added, &PanelTab::showPageRequested, this, &DockPanel::showPage);
    connect(&added, &PanelTab::closeDetailRequested, this, &DockPanel::closeDetail);
    connect(&added, &PanelTab::beepRequested, this, [] { QApplication::beep(); });
    m_tabs.push_back(std::move(tab));
    return added;
}

// The newest tab drawing a view answers for it: a fuller tab added later takes over from the
// small one the panel starts with.
PanelTab* DockPanel::shownTab() const
{
    for (const auto& tab : m_tabs | std::views::reverse)
        if (tab->draws(m_state->tab())) return tab.get();
    return nullptr;
}

// Unlike shownTab, this compares kinds and does not depend on the tab on screen, so a tab out of
// sight can answer for its scopes. None of that kind gives null.
PanelTab* DockPanel::tabOf(PanelState::TabKind kind) const
{
    for (const auto& tab : m_tabs | std::views::reverse)
        for (const PanelState::Tab drawn : tab->tabs())
            if (PanelState::kind(drawn) == kind) return tab.get();
    return nullptr;
}

// The search ends before the scope is chosen, so that the list shown is the scope's and not the
// results.
void DockPanel::showScope(const QString& name)
{
    m_state->endSearch();
    m_state->setTab(PanelState::Tab::tasks);
    m_state->setScope(name);
}

// Opens one project's page on the Today tab. The search is ended only when something was typed.
// The place is picked last, after the tab and its full list have been set.
void DockPanel::showPage(const RootPath& place)
{
    if (!m_state->query().isEmpty()) m_state->endSearch();
    m_state->setTab(PanelState::Tab::today);
    m_state->show(PanelState::TodayShow::all);
    m_state->pick(place);
}

void DockPanel::closeDetail()
{
    // With no detail open, a request to close it does nothing.
    if (m_state->focusDetail()) m_state->closeFocusDetail();
}

}  // namespace quorlen
