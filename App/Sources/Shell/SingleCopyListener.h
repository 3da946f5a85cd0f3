#pragma once

#include "TimerSource.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace quorlen {

// The listening end of the single-copy socket. Unlike `QLocalServer`, which closes itself for
// good at the first failed accept, it keeps listening through every error: when the process
// has no file descriptor left (or the system none), it first asks `relief` to let go of one
// and tries again; when nothing can be let go, accepting pauses and is tried again after
// `retry` on the timer source, and the connections that waited meanwhile are taken then.
class SingleCopyListener final : public QObject {
    Q_OBJECT

public:
    SingleCopyListener(TimerSource& timers, std::chrono::milliseconds retry,
                       QObject* parent = nullptr);
    ~SingleCopyListener() override;

    // Listens at `path` (a socket file only its owner may use), taking the place of any file
    // there; false with `error` set when it cannot.
    bool listen(const QString& path, QString* error);
    // Stops listening and removes the socket file.
    void close();
    bool listening() const { return m_fd >= 0; }
    // Whether accepting waits for the retry after an error.
    bool paused() const { return bool(m_retry); }
    // Asked when the descriptors ran out: true when it closed a connection of its own.
    std::function<bool()> relief;

signals:
    // A connection was accepted; the receiver owns the descriptor.
    void accepted(qintptr descriptor);

private:
    void acceptWaiting();

    TimerSource& m_timers;
    std::chrono::milliseconds m_retryDelay;
    int m_fd = -1;
    QByteArray m_path;
    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<TimerSource::Pending> m_retry;
    bool m_failing = false;  // said once until an accept works again
};

}  // namespace quorlen
