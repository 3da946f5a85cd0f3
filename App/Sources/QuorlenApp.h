#pragma once

#include "Accessibility.h"
#include "Model/LibraryPaths.h"
#include "Model/Preferences.h"
#include "Model/SettingsFile.h"

#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace quorlen {

class AppMenu;
class AppNotices;
class DockPanel;
class EventLoopTimers;
class InstalledApps;
class Library;
class ObsidianHint;
class Opener;
class ProblemNotices;
class ShellHotKeys;
class SignalWatcher;
class SettingsWindow;
class SingleCopy;
class StatusItemController;
class Tour;
class WelcomeFlow;
class Updates;
class WindowPresenter;
class X11Windows;

// The application's spine: owns the settings store, the library, the panel, the tray item, the
// menus and the update glue, runs the launch in its fixed order, opens the app's links, and
// quits cleanly on Ctrl+Q, the menu, SIGTERM, SIGINT, a closed panel window or the session's
// end: the engine's folders are closed first, for at most five seconds, and nothing on this
// thread waits for it.
class QuorlenApp : public QObject {
    Q_OBJECT
public:
    // Where the application keeps its data and settings, and what it asks of the system.
    struct Places {
        LibraryPaths library;
        QString settings;
        Preferences::System system;
        // Whether a launch with no folders greets the user with the welcome window.
        bool welcome = false;

        // The user's application-data and configuration folders.
        static Places standard();
    };

    // How long quitting waits for the engine to close its folders.
    static constexpr int stopPatience = 5000;

    // `copy`, when given, is the claimed single-copy guard: it is answered once the panel
    // exists. It must outlive the app.
    explicit QuorlenApp(Places places = Places::standard(), SingleCopy* copy = nullptr,
                        QObject* parent = nullptr);
    ~QuorlenApp() override;

    // How the launch runs: every step before `start` returns, or each step in a turn of the
    // event loop of its own, so the app answers on its socket, to signals and to clicks
    // between them.
    enum class Pace { atOnce, inTurns };
    // Runs the launch (once); call QApplication::exec() afterwards.
    void start(Pace pace = Pace::atOnce);
    // The panel's window.
    QWidget* window();
    Preferences& preferences() const { return *m_preferences; }
    Library& library() const { return *m_library; }
    // Opens files in editors; made on first use, with the installed apps and the plugin hint.
    Opener& opener();
    // The panel; made on first use (during the launch).
    DockPanel& panel();
    bool hasPanel() const { return m_panel != nullptr; }
    StatusItemController* statusItem() const { return m_statusItem.get(); }
    Updates& updates() const { return *m_updates; }
    // What the app tells the user that belongs to no tab (shown above the panel's page).
    AppNotices& notices() const { return *m_notices; }
    // The settings file as the launch found it.
    const SettingsFile& settingsFile() const { return m_settingsFile; }
    // The settings window's owner; made on first use and kept for the process.
    SettingsWindow& settings();
    // The tour project's model, handed the library at launch.
    Tour& tour() const { return *m_tour; }
    WelcomeFlow& welcomeFlow() const { return *m_flow; }
    // Looks for the library's first snapshot, every 0.25 s for at most 10 s from `since`, and
    // shows the welcome window when it finds no folder watched or being added.
    void offerWelcome(const QDateTime& since);
    // The welcome window once made.
    QWidget* welcomeWindow() const;

    // Opens the app's links (quorlen://reveal); any other text is passed over. During a launch in
    // turns they are opened once it has ended.
    void open(const QStringList& links);
    // What the running copy answers to "status".
    QJsonObject status();
    // Whether the engine had stopped when the event loop ended.
    bool stoppedCleanly() const { return m_stoppedCleanly; }
    // After the event loop ended some other way (the session's end): lets the engine finish
    // stopping, for at most `stopPatience` in all. Whether it did.
    bool finishStopping();

    // Given the folders of the sites after each snapshot: the preview server stops the previews
    // of every other folder ("Stopped: its folder went, or is no longer a site").
    std::function<void(const QSet<QString>&)> keepPreviews = [](const QSet<QString>&) {};
    // Called with each launch step's name just before it runs.
    std::function<void(const QString&)> launchObserver;

    // Sets the application's colours for an appearance; the system's own for `system`.
    static void applyAppearance(Preferences::Appearance appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void launch(Pace pace);
    // The desktop's accessibility settings, as read at the start.
    Accessibility::Settings desktop() const;
    void applyAppMode(bool showInDock);
    // Closes the engine's folders (saving where each stopped), then ends the event loop; after
    // `stopPatience` it ends it anyway.
    void quit();
    // Asks the engine to close its folders; the engine finishes before it is destroyed.
    QFuture<void> stopLibrary();
    void showAbout();
    // The first page the next launch reads: kept a moment after the folders have settled,
    // from the rows the panel's lists draw first.
    void watchFirstPage();
    void keepFirstPage();
    WindowPresenter& welcome();

    Places m_places;
    SingleCopy* m_copy;
    QFuture<Accessibility::Settings> m_desktop;
    std::unique_ptr<EventLoopTimers> m_timers;
    std::unique_ptr<X11Windows> m_x11;
    std::unique_ptr<SignalWatcher> m_signals;
    // Looked at before the settings store opens it.
    SettingsFile m_settingsFile;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ShellHotKeys> m_hotKeys;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<AppNotices> m_notices;
    std::unique_ptr<ProblemNotices> m_problems;
    std::unique_ptr<Updates> m_updates;
    std::unique_ptr<InstalledApps> m_installedApps;
    std::unique_ptr<ObsidianHint> m_obsidianHint;
    std::unique_ptr<Opener> m_opener;
    std::unique_ptr<AppMenu> m_menu;
    std::unique_ptr<DockPanel> m_panel;
    std::unique_ptr<StatusItemController> m_statusItem;
    std::unique_ptr<WindowPresenter> m_about;
    std::unique_ptr<WelcomeFlow> m_flow;
    std::unique_ptr<Tour> m_tour;
    std::unique_ptr<WindowPresenter> m_welcome;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<QTimer> m_firstPageTimer;
    QFuture<void> m_stopping;
    // Where the offer of the welcome stands: "waiting", "shown", "not needed" or "no snapshot".
    QString m_welcomeOffer;
    QStringList m_linksAfterLaunch;
    bool m_started = false;
    bool m_launching = false;
    bool m_stopped = false;
    bool m_stoppedCleanly = false;
    bool m_quitting = false;
    bool m_gaveUp = false;
};

}  // namespace quorlen
