#include "QuorlenApp.h"

#include "SignalWatcher.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

namespace quorlen {

QuorlenApp::QuorlenApp(QObject* parent) : QObject(parent), m_window(std::make_unique<QWidget>())
{
    m_window->setWindowTitle(QStringLiteral("Quorlen"));
    m_window->resize(420, 640);
    m_window->setAttribute(Qt::WA_QuitOnClose, true);
    // Without a watcher the app still quits when its window closes; the platform layer logs why.
    if (auto watcher = SignalWatcher::make({SIGTERM, SIGINT})) {
        m_signals = std::move(*watcher);
        connect(m_signals.get(), &SignalWatcher::received, this, &QuorlenApp::quit);
    }
}

QuorlenApp::~QuorlenApp() = default;

void QuorlenApp::start()
{
    m_window->show();
}

QWidget* QuorlenApp::window() const
{
    return m_window.get();
}

void QuorlenApp::quit()
{
    m_window->close();
    QCoreApplication::quit();
}

}  // namespace quorlen
