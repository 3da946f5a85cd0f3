/*
 * Owns the app's long-lived parts and takes them from launch to quit. start runs a list of named
 * steps, at once or in turns, while the panel, the opener and the settings, welcome and About
 * windows are made on first use by their accessors. Links that arrive during a launch in turns are
 * kept until it is done. quit asks the library to stop and ends the event loop on its answer or
 * when patience runs out; stopLibrary passes that request on once however many paths lead to it,
 * and finishStopping waits for the answer when the loop ended some other way.
 */
#include "QuorlenApp.h"

#include "Accessibility.h"
#include "Clipboard/ClipImageStore.h"
#include "Clipboard/HotKeys.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Exchange/CopyForClaude.h"
#include "FreedMemory.h"
#include "Model/Calendar.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/ServiceEngine.h"
#include "Model/StateKeys.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/ObsidianLink.h"
#include "Open/Opener.h"
#include "Panel/AppMarkImage.h"
#include "Panel/Palette.h"
#include "Panel/PanelView.h"
#include "Panel/PanelWindow.h"
#include "Posts/PostsController.h"
#include "Preview/HugoPreview.h"
#include "QuitTiming.h"
#include "Settings/FoldersSettings.h"
#include "Settings/HugoSitesSettings.h"
#include "Settings/SettingsPanelWindow.h"
#include "Settings/SettingsPanes.h"
#include "Settings/SettingsWindow.h"
#include "Settings/TasksSettings.h"
#include "Shell/AppMenu.h"
#include "Shell/AppNotices.h"
#include "Shell/DockPanel.h"
#include "Shell/LaunchOrder.h"
#include "Shell/LinkTargetPanel.h"
#include "Shell/NoticeCards.h"
#include "Shell/ProblemNotices.h"
#include "Shell/ShellHotKeys.h"
#include "Shell/ShellRefresh.h"
#include "Shell/SingleCopy.h"
#include "Shell/StatusItemController.h"
#include "Shell/Updates.h"
#include "Shell/WindowPresenter.h"
#include "SignalWatcher.h"
#include "TaskRows/ListSpring.h"
#include "Tasks/TasksController.h"
#include "TimerSource.h"
#include "Today/FocusFileWriter.h"
#include "Welcome/AboutView.h"
#include "Welcome/Tour.h"
#include "Welcome/TourAlert.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeView.h"
#include "X11Windows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QEventLoop>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorlen {

QuorlenApp::Places QuorlenApp::Places::standard()
{
    Preferences::System system = Preferences::standardSystem();
    system.applyAppearance = &QuorlenApp::applyAppearance;
    // Looked up whenever it is called, so the answer follows the shortcut as it stands at that
    // time.
    system.panelShortcutSet = [] {
        return HotKeys::shared().shortcut(HotKeyAction::panel()).has_value();
    };
    return Places{LibraryPaths::standard(), Preferences::defaultPath(), std::move(system), true};
}

QuorlenApp::QuorlenApp(Places places, SingleCopy* copy, QObject* parent)
    : QObject(parent),
      m_places(places),
      m_copy(copy),
      // The desktop's settings are read by running a tool: off this thread, from the start.
      m_desktop(OffThread::run([] { return Accessibility::read(Accessibility::gsettings()); })),
      m_timers(std::make_unique<EventLoopTimers>()),
      m_x11(X11Windows::open(QGuiApplication::platformName())),
      m_settingsFile(SettingsFile::prepare(places.settings, QDateTime::currentDateTime())),
      m_preferences(std::make_unique<Preferences>(
          std::unique_ptr<QSettings>(JsonSettingsFormat::open(m_settingsFile.path())),
          std::move(places.system))),
      m_updates(std::make_unique<Updates>(std::make_unique<PackageManagerUpdater>())),
      m_flow(std::make_unique<WelcomeFlow>(FolderChooser::dialog(nullptr))),
      m_tour(std::make_unique<Tour>(
          std::unique_ptr<QSettings>(JsonSettingsFormat::open(m_settingsFile.path())),
          Tour::System{
              .confirm = &TourAlert::confirm, .log = {}, .beep = [] { QApplication::beep(); }}))
{
    // The first look at the clipboard (as the panel first shows) asks which image types can be
    // read, which loads every image plugin: they are loaded off this thread from the start.
    OffThread::run([] { (void)QImageReader::supportedMimeTypes(); });
    // Without a watcher the app still quits from its menu; the platform layer logs why.
    if (auto watcher = SignalWatcher::make({SIGTERM, SIGINT})) {
        m_signals = std::move(*watcher);
        // Both signals take the same way out as the menu's Quit, so the library is asked to stop
        // before the process ends.
        connect(m_signals.get(), &SignalWatcher::received, this, &QuorlenApp::quit);
    }

    // The callbacks below keep this plain pointer, so the preferences have to outlive the library
    // and the problem notices.
    Preferences* preferences = m_preferences.get();
    m_library = std::make_unique<Library>(
        std::move(places.library), Clock::system(), ServiceEngine::factory(Clock::system()),
        Library::System{
            .beep = [] { QApplication::beep(); },
            .chooseLinkTarget =
                [this](const FolderLink& link) { return LinkTargetPanel::choose(window(), link); },
            .folderName = [preferences](const QString& root) -> std::optional<QString> {
                // A root without a name of the user's own gives none, not an empty string.
                const auto names = preferences->folderNames();
                const auto found = names.find(root);
                if (found == names.end()) return std::nullopt;
                return *found;
            }});
    m_notices = std::make_unique<AppNotices>();
    m_problems = std::make_unique<ProblemNotices>(
        *m_library, *m_notices, [preferences] { return preferences->indexSettings(); });
    // Told before the connection below exists, so an urgent notice about the settings file does
    // not bring up the panel here; the "restore place" step looks at the notices again and shows
    // it then.
    m_problems->settingsFound(m_settingsFile);
    // A notice that nothing else of the app can show brings the panel up.
    connect(m_notices.get(), &AppNotices::changed, this, [this] {
        // Until the menu step has run, asking for the panel would build it ahead of the launch.
        // Urgent notices from that time are picked up by "restore place".
        if (!m_started || !m_menu) return;
        for (const AppNotices::Notice& notice : m_notices->shown())
            if (notice.urgent) {
                // One urgent notice is enough, as the panel shows the notices together.
                panel().show();
                return;
            }
    });
    // However the event loop ends (the session's end included), the engine is asked to close
    // its folders; it does so before it is destroyed with the library.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        QuitTiming::reached("event loop ending");
        // Nothing closing or leaving outlives the lists it was drawn from.
        ListSpring::finishAll();
        // Everything held is freed on the way out: not a page at a time back to the system.
        FreedMemory::keepFreedPages();
        // This merely asks; finishStopping does the waiting. After quit the request has been made
        // already and this changes nothing.
        stopLibrary();
    });
}

QuorlenApp::~QuorlenApp()
{
    QuitTiming::reached("app going");
    // Covers an app that is destroyed without its event loop having ended.
    stopLibrary();
    // The tray item and the panel go first, so their answers end while the library is here.
    m_statusItem.reset();
    m_welcome.reset();
    m_settingsWindow.reset();
    m_panel.reset();
    m_about.reset();
    m_problems.reset();
}

void QuorlenApp::start(Pace pace)
{
    // A second start is ignored. The mark is set before any step runs because stopLibrary takes an
    // app that has not started to have nothing to stop.
    if (m_started) return;
    m_started = true;
    launch(pace);
}

Accessibility::Settings QuorlenApp::desktop() const
{
    // Blocks until the reading begun in the constructor is done. The "app mode" step waits for the
    // same future, so that a launch in turns need not stand still here when it makes the panel.
    return m_desktop.result();
}

void QuorlenApp::launch(Pace pace)
{
    // The steps lean on one another: the menu has to be there before the app mode, the panel's
    // keys and the status item, and the status item before its flags, look and connections. A step
    // that is moved must keep to that.
    LaunchOrder order;
    Preferences& prefs = *m_preferences;
    Library& library = *m_library;

    order.set(u"appearance"_s, [&prefs] { prefs.applyAppearance(); });
    order.set(u"panel shortcut"_s, [this, &prefs] {
        m_hotKeys = std::make_unique<ShellHotKeys>(m_settingsFile.path(), prefs,
                                                   QGuiApplication::platformName());
        // The panel is fetched when the shortcut is pressed, not when this step runs.
        m_hotKeys->start([this] { panel().toggleHere(false); });
    });
    order.set(u"settings callbacks"_s, [this, &prefs, &library] {
        // Connected before the library is started with these settings, so a change made after they
        // were read still reaches it.
        connect(&prefs, &Preferences::indexSettingsChange, &library, &Library::update);
        connect(&prefs, &Preferences::panelLevelChange, this, [this] { panel().updateLevel(); });
        connect(&prefs, &Preferences::dockingChange, this, [this] { panel().dockingChanged(); });
        m_tour->setLibrary(&library);
    });
    order.set(u"start library"_s, [&prefs, &library] {
        library.start(prefs.indexSettings());
        // Copies handed to agent sessions are kept a day; older ones go at every launch.
        if (CopyForClaude::offered())
            OffThread::run([] { CopyForClaude(Clock::system()).prune(); });
    });
    // Linux announces no mounted volumes to applications; a folder that was unavailable is
    // tried again when the library reopens it.
    order.set(u"menu"_s, [this] {
        m_menu = std::make_unique<AppMenu>(
            AppMenu::Actions{.showPanel = [this] { panel().show(); },
                             .showAbout = [this] { showAbout(); },
                             .showSettings = [this] { settings().show(); },
                             .quit = [this] { quit(); },
                             .openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); }},
            *m_preferences);
    });
    // This is the step that normally makes the panel, since applyAppMode asks for it. The status
    // item does not exist yet and gets its mode in "status item look".
    order.set(u"app mode"_s, [this, &prefs] { applyAppMode(prefs.showInDock()); });
    order.set(u"app mode callback"_s, [this, &prefs] {
        connect(&prefs, &Preferences::showInDockChange, this, &QuorlenApp::applyAppMode);
    });
    order.set(u"panel menu"_s, [this] {
        // Ctrl+Q and Ctrl+, live on the panel's window, which the app mode step made.
        m_menu->addKeys(panel().window());
        panel().setAppMenu([this] { return m_menu->make([this] { panel().hide(); }, {}); });
        // None is the answer when there are no shortcuts to carry out the transform.
        panel().setClipboardTransform([this](ClipTransform transform) -> std::optional<QString> {
            if (!m_hotKeys) return std::nullopt;
            return m_hotKeys->perform(transform);
        });
    });
    order.set(u"state callbacks"_s, [this] {
        panel().state().showAbout = [this] { showAbout(); };
        panel().state().showSettings = [this] { settings().show(); };
        panel().state().showSettingsTab = [this](SettingsTab tab) { settings().show(tab); };
    });
    order.set(u"status item"_s, [this] {
        m_statusItem =
            std::make_unique<StatusItemController>(*m_menu, [this] { panel().toggleHere(true); });
    });
    order.set(u"status item flags"_s, [this, &prefs] {
        m_statusItem->p0Items = [this](QObject* parent) { return panel().p0MenuItems(parent); };
        // The signals connected in the next step tell of later changes, so the present values are
        // set by hand here.
        m_statusItem->setQuiet(prefs.quietMode());
        m_statusItem->setDotAllowed(prefs.menuBarDot());
    });
    order.set(u"status item callbacks"_s, [this, &prefs] {
        connect(&prefs, &Preferences::quietModeChange, m_statusItem.get(),
                &StatusItemController::setQuiet);
        connect(&prefs, &Preferences::menuBarDotChange, m_statusItem.get(),
                &StatusItemController::setDotAllowed);
    });
    // The choice of icon is checked before the next step reads it.
    order.set(u"check menu bar icon"_s, [&prefs] { prefs.checkMenuBarIcon(); });
    order.set(u"status item look"_s, [this, &prefs] {
        m_statusItem->setLook(prefs.menuBarIcon());
        // Needed although "app mode" ran earlier: applyAppMode passed over the status item then,
        // as there was none.
        m_statusItem->setAppMode(prefs.showInDock());
    });
    order.set(u"menu bar icon callback"_s, [this, &prefs] {
        connect(&prefs, &Preferences::menuBarIconChange, m_statusItem.get(),
                &StatusItemController::setLook);
    });
    order.set(u"refresh callback"_s, [this, &library] {
        // What the Tasks and Today pages read first of each snapshot is made on the pool
        // before the snapshot is shown, not by the first page drawn from it.
        library.addWarm(panel().tasks().scopes().warm());
        // The posts' shelves read every project's written documents of the snapshot: made on
        // the pool too, rather than by the first Today page that shows a draft line.
        library.addWarm(panel().posts().warm());
        watchFirstPage();
        connect(&library, &Library::refreshed, this, [this](const Library::Snapshot& snapshot) {
            // A refresh may come without a snapshot; the previews and the status item then stay as
            // they were.
            if (!snapshot) return;
            const Library* lib = m_library.get();
            const ShellRefresh refresh = ShellRefresh::of(
                *snapshot, [lib](const QString& root) { return lib->url(root); }, Clock::system(),
                Calendar::current());
            // The function is set while the panel is being made, which the calls at the top of
            // this step have seen to.
            keepPreviews(refresh.previewFolders);
            if (m_statusItem) m_statusItem->setP0(refresh.p0);
        });
    });
    order.set(u"answer other copies"_s, [this] {
        // The app can be built without a SingleCopy, and then there is nobody to answer.
        if (!m_copy) return;
        m_copy->status = [this] { return status(); };
        // Links from another copy go through open like the app's own, so those that arrive in the
        // middle of a launch are held back too.
        m_copy->answer([this] { panel().show(); },
                       [this](const QStringList& links) { open(links); });
    });
    order.set(u"updates"_s, [this] { m_updates->start(); });
    order.set(u"offer welcome"_s, [this] {
        if (m_places.welcome) offerWelcome(QDateTime::currentDateTimeUtc());
    });
    order.set(u"adopt shared preview"_s, [this, &prefs, &library] {
        if (!prefs.sharedHugoPreview()) return;
        auto since = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
        auto check = std::make_shared<std::function<void()>>();
        *check = [this, since, check, &prefs, &library] {
            // Read again at every try, since the setting may have been switched off during the
            // wait.
            if (!prefs.sharedHugoPreview()) return;
            const auto snapshot = library.snapshot();
            // The sites are taken once nothing is being added or caught up with, so that the list
            // is not read while it is still filling.
            if (snapshot && library.adding().isEmpty() && !library.catchingUp()) {
                std::vector<RootPath> sites;
                for (const HugoSite& site : snapshot->sites())
                    if (site.system == SiteSystem::hugo) sites.push_back(site.ref);
                prefs.adoptSharedPreview(sites);
                return;
            }
            // secsTo counts whole seconds, so tries go on every half second for about two minutes.
            // If the library has not settled by then, no sites are adopted in this run.
            if (since->secsTo(QDateTime::currentDateTimeUtc()) < 120)
                QTimer::singleShot(500, this, *check);
        };
        QTimer::singleShot(500, this, *check);
    });
    order.set(u"restore place"_s, [this, &prefs] {
        // A first run (nothing stored yet) and a desktop without a tray show the panel at once:
        // otherwise nothing of the app would be on screen.
        // The file is read and closed before the panel is placed and shown: closing it saves
        // what is pending on it, which would make this turn wait for the saves those start.
        bool wasShown = true;
        // Asked apart from the value, whose default of true would hide that nothing has been
        // stored.
        bool stored = false;
        {
            std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(m_settingsFile.path()));
            wasShown = settings->value(StateKeys::wasShown.text(), true).toBool();
            stored = settings->contains(StateKeys::wasShown.text());
        }
        // The place is put back before the panel is shown, so it comes up where it belongs.
        if (prefs.reopenWhereLeft()) panel().restorePlace();
        // A notice found while launching is shown too.
        const auto notices = m_notices->shown();
        const bool urgent = std::any_of(notices.begin(), notices.end(),
                                        [](const AppNotices::Notice& n) { return n.urgent; });
        // With reopening on, a tray at hand, something stored and no urgent notice, a panel that
        // was hidden at the end stays hidden. With reopening off it stays hidden under the same
        // conditions even if it was on screen.
        if ((prefs.reopenWhereLeft() && wasShown) || !QSystemTrayIcon::isSystemTrayAvailable() ||
            !stored || urgent)
            panel().show();
    });
    // The panel is made with the desktop's settings.
    order.waitFor(u"app mode"_s, QFuture<void>(m_desktop));
    // The observer is optional and is looked up at each step, so it may be set or cleared between
    // steps.
    const auto observe = [this](const QString& name) {
        if (launchObserver) launchObserver(name);
    };
    if (pace == Pace::atOnce) {
        // The steps run within this call, so m_launching stays false and open does not hold any
        // links back.
        order.run(observe);
        return;
    }
    // Set before the first turn, because links can arrive as soon as the event loop gets its say
    // between two steps.
    m_launching = true;
    // Between two turns quit may be called; the condition passed along turns false from then on.
    order.runInTurns(
        this, observe, [this] { return !m_quitting; },
        [this] {
            // The mark has to be cleared before open is called, or open would put the links
            // straight back into the waiting list. The exchange empties that list, so they are
            // handled once.
            m_launching = false;
            open(std::exchange(m_linksAfterLaunch, {}));
        });
}

void QuorlenApp::applyAppMode(bool showInDock)
{
    // Without the menu the launch has not come to this step, and going on would make the panel too
    // early.
    if (!m_menu) return;
    panel().appMode = showInDock;
    if (m_statusItem) m_statusItem->setAppMode(showInDock);
}

// Makes the panel if there is none yet, so the caller always gets a window.
QWidget* QuorlenApp::window()
{
    return &panel().window();
}

DockPanel& QuorlenApp::panel()
{
    if (!m_panel) {
        // The path is copied into the factory below, which opens a settings object of its own at
        // every call.
        const QString settingsPath = m_settingsFile.path();
        m_panel = std::make_unique<DockPanel>(DockPanel::Parts{
            .library = *m_library,
            .preferences = *m_preferences,
            .opener = opener(),
            .tour = m_tour.get(),
            .settings =
                [settingsPath] {
                    return std::unique_ptr<QSettings>(JsonSettingsFormat::open(settingsPath));
                },
            .clock = Clock::system(),
            .timers = *m_timers,
            .x11 = m_x11.get(),
            // The desktop's setting as the panel is made.
            .reduceMotion = desktop().reduceMotion,
            .clipboardImages = ClipImageStore::defaultFolder()});
        // A close from the window manager or the session quits, through `quit`.
        m_panel->window().installEventFilter(this);
        // The panel is tested again when this runs, since the destructor takes it away while the
        // function stays set.
        keepPreviews = [this](const QSet<QString>& folders) {
            if (m_panel) m_panel->previews().keep(folders);
        };
        // The cards are a child of the panel's view, which deletes them; m_notices itself outlives
        // the panel.
        m_panel->view().setNotices(new NoticeCards(*m_notices, &m_panel->view()));
    }
    return *m_panel;
}

// The installed apps and the Obsidian hint are made along with the opener and before it, as it is
// built from both. settings relies on this to have m_installedApps filled.
Opener& QuorlenApp::opener()
{
    if (!m_opener) {
        const Opener::System system = Opener::standardSystem();
        m_installedApps = std::make_unique<InstalledApps>(InstalledApps::sessionDirs());
        m_obsidianHint = std::make_unique<ObsidianHint>(*m_preferences, system.openWebPage);
        m_opener = std::make_unique<Opener>(*m_library, *m_preferences, *m_installedApps,
                                            *m_obsidianHint, system);
    }
    return *m_opener;
}

void QuorlenApp::open(const QStringList& links)
{
    if (m_launching) {
        // Opened once the launch has made what a link lands in.
        m_linksAfterLaunch << links;
        return;
    }
    // Strings that are not reveal links are dropped. If none is left the call ends without
    // bringing up the panel.
    std::vector<ObsidianLink::Reveal> requests;
    for (const QString& link : links)
        if (auto request = ObsidianLink::reveal(link)) requests.push_back(std::move(*request));
    if (requests.empty()) return;
    // A link that started the app waits for the first snapshot, so it can land on its line.
    if (!m_library->snapshot()) {
        // The connection is shared with its own callback so that the callback can cut it: the
        // links are revealed at the first refresh and not again at later ones.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_library.get(), &Library::refreshed, this, [this, once, requests] {
            disconnect(*once);
            for (const auto& request : requests) panel().reveal(request, true);
        });
        // The panel comes up at once, with the reveal following when the library has refreshed.
        panel().show();
        return;
    }
    // Several links are revealed in the order given, so the last one has the final say over what
    // is in view.
    for (const auto& request : requests) panel().reveal(request, true);
}

QJsonObject QuorlenApp::status()
{
    // Starts from the panel's own answer and adds to it. Asking for the status makes the panel if
    // there is none.
    QJsonObject status = panel().status();
    if (m_statusItem) {
        status.insert(u"toolTip"_s, m_statusItem->toolTip());
        status.insert(u"dot"_s, m_statusItem->showsDot());
    }
    status.insert(u"snapshot"_s, m_library->snapshot() != nullptr);
    status.insert(u"catchingUp"_s, m_library->catchingUp());
    // An empty string stands for no problem, so the key is there either way.
    status.insert(u"problem"_s, m_library->problem().value_or(QString()));
    QJsonArray notices;
    for (const AppNotices::Notice& notice : m_notices->shown())
        notices.append(notice.text +
                       (notice.advice.isEmpty() ? QString() : u"\n"_s + notice.advice));
    status.insert(u"notices"_s, notices);
    if (!m_welcomeOffer.isEmpty()) status.insert(u"welcomeOffer"_s, m_welcomeOffer);
    // The keys for the settings and welcome windows appear once those windows have been made;
    // their absence means not opened, not false.
    if (m_settingsWindow && m_settingsWindow->window()) {
        bool taken = false;
        // One visible recorder with a taken shortcut makes the answer true. Recorders on a tab
        // that is not showing are left out.
        for (const auto* recorder : m_settingsWindow->window()->findChildren<ShortcutRecorder*>())
            taken = taken || (recorder->taken() && recorder->isVisible());
        status.insert(u"shortcutTaken"_s, taken);
    }
    if (m_welcome && m_welcome->window()) {
        QWidget* window = m_welcome->window();
        QJsonObject welcome;
        if (auto* view = window->findChild<WelcomeView*>()) welcome = view->describe();
        welcome.insert(u"visible"_s, window->isVisible());
        status.insert(u"welcome"_s, welcome);
    }
    return status;
}

SettingsWindow& QuorlenApp::settings()
{
    if (m_settingsWindow) return *m_settingsWindow;
    // The hooks fetch the panel and the opener when they run, so filling them in here does not
    // make either.
    SettingsWindow::Hooks hooks;
    hooks.sites = [this] { return panel().sites(); };
    hooks.resetPanel = [this] { panel().resetState(); };
    hooks.folderInView = [this]() -> std::optional<QString> {
        const auto pick = panel().state().pick();
        // No pick in the panel means no folder in view.
        if (!pick) return std::nullopt;
        return pick->root;
    };
    hooks.openAt = [this](const QUrl& file, int line) {
        opener().open(file, std::nullopt, line, std::nullopt);
    };
    hooks.undo = [this] { (void)m_library->undoLast(); };
    hooks.retryUnavailable = [this] { m_library->retryUnavailable(); };
    hooks.folderName = [this](const QString& id) -> std::optional<QString> {
        // The roots are searched by id at each call, so a renamed folder gives its present name;
        // an id that matches none of them gives no name.
        for (const auto& root : m_library->roots())
            if (root.info.id == id) return root.info.name();
        return std::nullopt;
    };
    // Returns a new widget for the tab at each call. The three tabs picked out below have classes
    // of their own here, and whatever tab remains goes to SettingsPanes.
    hooks.content = [this](SettingsTab tab, SettingsNav& nav) -> QWidget* {
        if (tab == SettingsTab::folders)
            return new FoldersSettings(*m_library, *m_preferences, nav,
                                       {FolderChooser::dialog(nullptr), [this](const QUrl& file) {
                                            (void)opener().open(file, std::nullopt);
                                        }});
        if (tab == SettingsTab::tasks)
            return new TasksSettings(
                *m_library, *m_preferences,
                TaskFilesSections::Hooks{[this]() -> std::optional<QString> {
                                             const auto pick = panel().state().pick();
                                             if (!pick) return std::nullopt;
                                             return pick->root;
                                         },
                                         [this](const QUrl& file, int line) {
                                             opener().open(file, std::nullopt, line, std::nullopt);
                                         }});
        if (tab == SettingsTab::hugoSites)
            return new HugoSitesSettings(*m_library, *m_preferences, nav,
                                         {[this] { return panel().sites(); }, {}});
        (void)opener();  // which makes the installed-apps cache
        return SettingsPanes{*m_updates, *m_preferences,   *m_library,
                             *m_timers,  *m_installedApps, [this] { panel().resetState(); }}
            .view(tab);
    };
    // Ctrl+Q and Ctrl+, work in the settings window too.
    hooks.windowMade = [this](QWidget& window) {
        // The settings can be asked for before the menu step has run, and the window then goes
        // without these keys.
        if (m_menu) m_menu->addKeys(window);
    };
    m_settingsWindow = std::make_unique<SettingsWindow>(
        hooks, std::unique_ptr<QSettings>(JsonSettingsFormat::open(m_places.settings)));
    return *m_settingsWindow;
}

void QuorlenApp::showAbout()
{
    // The presenter is kept after first use, so a later request acts on the same one and can close
    // what the first has opened.
    if (!m_about)
        m_about = std::make_unique<WindowPresenter>(
            u"About Quorlen"_s,
            [this] {
                return new AboutView(AboutView::facts(QCoreApplication::arguments()), *m_timers);
            },
            true, Clock::system());
    m_about->toggle();
}

// Waits for a first snapshot by looking every 250 milliseconds and calling itself with the same
// starting time, so the limit of 10 seconds counts from the launch step and not from the latest
// look. m_welcomeOffer keeps the outcome, which status reports.
void QuorlenApp::offerWelcome(const QDateTime& since)
{
    m_welcomeOffer = u"waiting"_s;
    QTimer::singleShot(250, this, [this, since] {
        // The timer may fire after quit was called, and no window should open then.
        if (m_quitting) return;
        if (!m_library->snapshot()) {
            if (since.msecsTo(QDateTime::currentDateTimeUtc()) < 10000)
                offerWelcome(since);
            else
                m_welcomeOffer = u"no snapshot"_s;
            return;
        }
        // Three places are asked, since a folder can be in the library or on its way in before a
        // snapshot holds it. One hit in any of them means this is no first run.
        if (!m_library->snapshot()->roots().empty() || !m_library->roots().empty() ||
            !m_library->adding().isEmpty()) {
            m_welcomeOffer = u"not needed"_s;
            return;
        }
        m_welcomeOffer = u"shown"_s;
        // The welcome takes the place of the panel a first run shows.
        if (m_panel) m_panel->hide();
        welcome().show();
        // The filter lets eventFilter see the welcome being closed, which matters on a desktop
        // without a tray.
        if (QWidget* window = m_welcome->window()) window->installEventFilter(this);
    });
}

QWidget* QuorlenApp::welcomeWindow() const
{
    // Tells of the window without making one, unlike welcome.
    return m_welcome ? m_welcome->window() : nullptr;
}

WindowPresenter& QuorlenApp::welcome()
{
    // The presenter is made here but not shown; offerWelcome does that. It takes its parts by
    // reference, all of them owned by the app.
    if (!m_welcome)
        m_welcome = std::make_unique<WindowPresenter>(
            u"Welcome to Quorlen"_s,
            [this] {
                return new WelcomeView(WelcomeView::Parts{
                    .flow = *m_flow,
                    .library = *m_library,
                    .preferences = *m_preferences,
                    .tour = *m_tour,
                    .timers = *m_timers,
                    .showSettings = [this](SettingsTab tab) { settings().show(tab); },
                    .finish =
                        [this] {
                            if (m_welcome && m_welcome->window()) m_welcome->window()->close();
                            panel().show();
                        },
                    .close =
                        [this] {
                            // This close passes through eventFilter too, which brings up the panel
                            // when there is no tray to come back through.
                            if (m_welcome && m_welcome->window()) m_welcome->window()->close();
                        },
                    .reduceMotion = desktop().reduceMotion});
            },
            false, Clock::system());
    return *m_welcome;
}

void QuorlenApp::applyAppearance(Preferences::Appearance appearance)
{
    // The function is static because the preferences are handed its address. Without a
    // QApplication there is no palette to set, and it returns.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) return;
    if (appearance == Preferences::Appearance::system) {
        // Following the system means taking the style's own palette, which replaces the colours
        // set by an earlier light or dark choice.
        QApplication::setPalette(QApplication::style()->standardPalette());
        return;
    }
    const Look look{appearance == Preferences::Appearance::dark, false};
    // Both looks set the same roles, so changing from dark to light leaves no colour of the other
    // behind. A role added here needs no second place.
    QPalette palette;
    palette.setColor(QPalette::Window, Palette::base(look));
    palette.setColor(QPalette::WindowText, Palette::text(look));
    palette.setColor(QPalette::Base, Palette::surface(look));
    palette.setColor(QPalette::AlternateBase, Palette::overlay(look));
    palette.setColor(QPalette::Text, Palette::text(look));
    palette.setColor(QPalette::Button, Palette::surface(look));
    palette.setColor(QPalette::ButtonText, Palette::text(look));
    palette.setColor(QPalette::PlaceholderText, Palette::faint(look));
    palette.setColor(QPalette::ToolTipBase, Palette::raised(look));
    palette.setColor(QPalette::ToolTipText, Palette::text(look));
    palette.setColor(QPalette::Highlight, Palette::sage(look));
    palette.setColor(QPalette::HighlightedText, Palette::base(look));
    palette.setColor(QPalette::Link, Palette::sage(look));
    // Disabled items read as faint text, without the etched shadow of a light desktop.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Palette::faint(look));
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    QApplication::setPalette(palette);
}

bool QuorlenApp::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so that the close event runs its course before quit hides the same window. The event
    // is not swallowed; it goes on at the end.
    if (m_panel && watched == &m_panel->window() && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(this, &QuorlenApp::quit, Qt::QueuedConnection);
    // A welcome closed without a tray icon to come back through leaves the panel on screen.
    if (m_welcome && watched == m_welcome->window() && event->type() == QEvent::Close &&
        !QSystemTrayIcon::isSystemTrayAvailable() && !m_quitting)
        QMetaObject::invokeMethod(
            this, [this] { panel().show(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void QuorlenApp::quit()
{
    // The menu, a signal and a closed window can each ask to quit; the first one counts. The mark
    // also stops a launch in turns and the welcome offer.
    if (m_quitting) return;
    m_quitting = true;
    QuitTiming::begin();
    // The member is tested directly, since panel() would build a panel on the way out.
    if (m_panel) {
        m_panel->window().hide();
        m_panel->previews().quit();
    }
    // With this object as context the answer is handled on the app's own thread, and dropped if
    // the app is destroyed first.
    stopLibrary().then(this, [this] {
        QuitTiming::reached("engine stopped");
        m_stoppedCleanly = true;
        QCoreApplication::quit();
    });
    // An engine that does not stop in time does not keep the app from quitting.
    QTimer::singleShot(stopPatience, this, [this] {
        // Tells finishStopping that the time has been used up once, so it does not wait for as
        // long again.
        m_gaveUp = true;
        QCoreApplication::quit();
    });
}

// Meant for after the event loop has ended; true means the library has answered that it stopped.
bool QuorlenApp::finishStopping()
{
    // The focus file's last write is made even when the engine does not stop in time.
    if (m_panel) m_panel->focusFile().finish();
    // After quit one of the two marks is normally set and the result is known. A loop that ended
    // without quit goes on to the wait below.
    if (m_stoppedCleanly || m_gaveUp) return m_stoppedCleanly;
    // The app's event loop has ended; events are taken only until the engine's answer comes.
    stopLibrary().then(this, [this] { m_stoppedCleanly = true; });
    QDeadlineTimer deadline(stopPatience);
    QTimer wake;
    // WaitForMoreEvents sleeps until something happens, which could be long after the deadline.
    // The timer wakes it every 50 milliseconds so that the loop's condition is looked at again.
    wake.start(50);
    while (!m_stoppedCleanly && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return m_stoppedCleanly;
}

QFuture<void> QuorlenApp::stopLibrary()
{
    // A library that was never started has nothing to close, so this counts as a clean stop and
    // the future is ready at once.
    if (!m_started) {
        m_stoppedCleanly = true;
        return QtFuture::makeReadyFuture();
    }
    // The library is asked to stop once; later calls get the same future back, finished or not.
    if (!m_stopped) {
        m_stopped = true;
        m_stopping = m_library->stop();
    }
    return m_stopping;
}

}  // namespace quorlen
