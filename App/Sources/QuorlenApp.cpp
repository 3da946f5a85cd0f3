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
    signals_ = new SignalWatcher({SIGTERM, SIGINT}, this);
    connect(signals_, &SignalWatcher::received, this, &QuorlenApp::quit);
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
