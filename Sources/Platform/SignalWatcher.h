#pragma once

#include <QObject>
#include <QString>

#include <csignal>
#include <expected>
#include <initializer_list>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace quorlen {

// Turns POSIX signals (SIGTERM, SIGINT, ...) into a Qt signal on the thread that owns the
// watcher, through a self-pipe: the handler itself only writes one byte, which is all a
// signal handler may safely do. The handler reaches the pipe through process-wide
// descriptors, so only one watcher may exist at a time; a second one is refused.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    struct Failure {
        enum class Kind {
            alreadyWatching,  // another watcher owns the handler's descriptors
            systemCall,       // socketpair or sigaction failed
        };
        Kind kind;
        QString description;
    };

    // Installs the handler for every given signal, or installs nothing and says why.
    static std::expected<std::unique_ptr<SignalWatcher>, Failure> make(
        std::initializer_list<int> signalNumbers);
    // Puts back the handlers that were there before and gives up the descriptors.
    ~SignalWatcher() override;

    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

Q_SIGNALS:
    void received(int signalNumber);

private:
    struct Previous {
        int signalNumber;
        struct sigaction action;
    };

    SignalWatcher(int readFd, std::vector<Previous> previous);
    static void restore(const std::vector<Previous>& previous);
    void drain();

    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<Previous> m_previous;
};

}  // namespace quorlen
