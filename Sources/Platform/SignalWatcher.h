#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace quorlen {

// Turns POSIX signals (SIGTERM, SIGINT, ...) into a Qt signal on the thread that owns the
// watcher, through a self-pipe: the handler itself only writes one byte, which is all a
// signal handler may safely do.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~SignalWatcher() override;

    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
    std::vector<int> signals_;
};

}  // namespace quorlen
