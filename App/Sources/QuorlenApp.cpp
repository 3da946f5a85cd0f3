#include "QuorlenApp.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"
#include "SignalWatcher.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

namespace quorlen {

QuorlenApp::Places QuorlenApp::Places::standard()
{
    return Places{LibraryPaths::standard(), Preferences::defaultPath(),
                  Preferences::standardSystem()};
}

QuorlenApp::QuorlenApp(Places places, QObject* parent)
    : QObject(parent),
      m_window(std::make_unique<QWidget>()),
      m_preferences(std::make_unique<Preferences>(
          std::unique_ptr<QSettings>(JsonSettingsFormat::open(places.settings)),
          std::move(places.system)))
{
    m_window->setWindowTitle(QStringLiteral("Quorlen"));
    m_window->resize(420, 640);
    m_window->setAttribute(Qt::WA_QuitOnClose, true);
    // Without a watcher the app still quits when its window closes; the platform layer logs why.
    if (auto watcher = SignalWatcher::make({SIGTERM, SIGINT})) {
        m_signals = std::move(*watcher);
        connect(m_signals.get(), &SignalWatcher::received, this, &QuorlenApp::quit);
    }

    Preferences* preferences = m_preferences.get();
    m_library = std::make_unique<Library>(
        std::move(places.library), Clock::system(), ServiceEngine::factory(Clock::system()),
        Library::System{.beep = [] { QApplication::beep(); },
                        .chooseLinkTarget = {},
                        .folderName = [preferences](const QString& root) -> std::optional<QString> {
                            const auto names = preferences->folderNames();
                            const auto found = names.find(root);
                            if (found == names.end()) return std::nullopt;
                            return *found;
                        }});
    Library* library = m_library.get();
    m_preferences->onIndexSettingsChange = [library](const IndexSettings& settings) {
        library->update(settings);
    };
    // However the event loop ends, the engine's folders are closed before the process goes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QuorlenApp::stopLibrary);
}

QuorlenApp::~QuorlenApp()
{
    stopLibrary();
}

void QuorlenApp::start()
{
    m_window->show();
    if (m_started) return;
    m_started = true;
    m_library->start(m_preferences->indexSettings());
}

QWidget* QuorlenApp::window() const
{
    return m_window.get();
}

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

void QuorlenApp::quit()
{
    m_window->close();
    QCoreApplication::quit();
}

void QuorlenApp::stopLibrary()
{
    if (m_stopped || !m_started) return;
    m_stopped = true;
    // The engine closes its folders on its own thread; nothing else runs on this one any more.
    m_library->stop().waitForFinished();
}

}  // namespace quorlen
