#include "QuorlenApp.h"

#include "SignalWatcher.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

namespace quorlen {

QuorlenApp::QuorlenApp(QObject* parent) : QObject(parent), window_(std::make_unique<QWidget>())
{
    window_->setWindowTitle(QStringLiteral("Quorlen"));
    window_->resize(420, 640);
    window_->setAttribute(Qt::WA_QuitOnClose, true);
    // Without a watcher the app still quits when its window closes; the platform layer logs why.
    if (auto watcher = SignalWatcher::make({SIGTERM, SIGINT})) {
        signals_ = std::move(*watcher);
        connect(signals_.get(), &SignalWatcher::received, this, &QuorlenApp::quit);
    }
}

QuorlenApp::~QuorlenApp() = default;

void QuorlenApp::start()
{
    window_->show();
}

QWidget* QuorlenApp::window() const
{
    return window_.get();
}

void QuorlenApp::quit()
{
    window_->close();
    QCoreApplication::quit();
}

}  // namespace quorlen
