#pragma once

#include "Model/LibraryPaths.h"
#include "Model/Preferences.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace quorlen {

class InstalledApps;
class Library;
class ObsidianHint;
class Opener;
class SignalWatcher;

// The application's main object: owns the main window, the settings store and the library,
// starts the library over the real index engine, and quits the event loop cleanly on SIGTERM,
// SIGINT or when the window is closed: the engine's folders are closed first, and the loop ends
// when the engine says they are (nothing on this thread waits for it).
class QuorlenApp : public QObject {
    Q_OBJECT
public:
    // Where the application keeps its data and settings, and what it asks of the system.
    struct Places {
        LibraryPaths library;
        QString settings;
        Preferences::System system;

        // The user's application-data and configuration folders.
        static Places standard();
    };

    explicit QuorlenApp(Places places = Places::standard(), QObject* parent = nullptr);
    ~QuorlenApp() override;

    // Shows the window and starts the library; call QApplication::exec() afterwards.
    void start();
    QWidget* window() const;
    Preferences& preferences() const { return *m_preferences; }
    Library& library() const { return *m_library; }
    // Opens files in editors; made on first use, with the installed apps and the plugin hint.
    Opener& opener();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the engine's folders (saving where each stopped), then ends the event loop.
    void quit();
    // Asks the engine to close its folders; the engine finishes before it is destroyed.
    QFuture<void> stopLibrary();

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<SignalWatcher> m_signals;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<InstalledApps> m_installedApps;
    std::unique_ptr<ObsidianHint> m_obsidianHint;
    std::unique_ptr<Opener> m_opener;
    bool m_started = false;
    bool m_stopped = false;
    bool m_quitting = false;
};

}  // namespace quorlen
