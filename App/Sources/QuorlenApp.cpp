#include "QuorlenApp.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"
#include "Shell/LinkTargetPanel.h"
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
    // Closing the window quits through `quit`, which lets the engine close its folders first.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_window->installEventFilter(this);
    // Without a watcher the app still quits when its window closes; the platform layer logs why.
    if (auto watcher = SignalWatcher::make({SIGTERM, SIGINT})) {
        m_signals = std::move(*watcher);
        connect(m_signals.get(), &SignalWatcher::received, this, &QuorlenApp::quit);
    }

    Preferences* preferences = m_preferences.get();
    QWidget* window = m_window.get();
    m_library = std::make_unique<Library>(
        std::move(places.library), Clock::system(), ServiceEngine::factory(Clock::system()),
        Library::System{
            .beep = [] { QApplication::beep(); },
            .chooseLinkTarget =
                [window](const FolderLink& link) { return LinkTargetPanel::choose(window, link); },
            .folderName = [preferences](const QString& root) -> std::optional<QString> {
                const auto names = preferences->folderNames();
                const auto found = names.find(root);
                if (found == names.end()) return std::nullopt;
                return *found;
            }});
    connect(m_preferences.get(), &Preferences::indexSettingsChange, m_library.get(),
            &Library::update);
    // However the event loop ends, the engine is asked to close its folders; it does so before
    // it is destroyed with the library.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { stopLibrary(); });
}

QuorlenApp::~QuorlenApp()
{
    stopLibrary();
    // Panels over the window go first, so their answers end while the library is still here.
    m_window.reset();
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

bool QuorlenApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(this, &QuorlenApp::quit, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void QuorlenApp::quit()
{
    if (m_quitting) return;
    m_quitting = true;
    m_window->close();
    stopLibrary().then(this, [] { QCoreApplication::quit(); });
}

QFuture<void> QuorlenApp::stopLibrary()
{
    if (m_stopped || !m_started) return QtFuture::makeReadyFuture();
    m_stopped = true;
    return m_library->stop();
}

}  // namespace quorlen
