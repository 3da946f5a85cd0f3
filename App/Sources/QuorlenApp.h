#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace quorlen {

class SignalWatcher;

// The application's main object: owns the main window and quits the event loop cleanly on
// SIGTERM, SIGINT or when the window is closed.
class QuorlenApp : public QObject {
    Q_OBJECT
public:
    explicit QuorlenApp(QObject* parent = nullptr);
    ~QuorlenApp() override;

    // Shows the window; call QApplication::exec() afterwards.
    void start();
    QWidget* window() const;

private:
    void quit();

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<SignalWatcher> m_signals;
};

}  // namespace quorlen
