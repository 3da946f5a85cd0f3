#pragma once

#include "Shell/SingleCopyListener.h"
#include "Shell/SingleCopyReader.h"
#include "TimerSource.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalSocket;

namespace quorlen {

// Keeps one running copy per user. The copy that takes the lock file in the app-data folder
// owns the index for its whole life and listens on a per-user local socket; a later copy never
// starts the engine: it hands "show-panel" and the app's links from its arguments to the
// running copy and ends. The lock is taken atomically, so two copies started in the same
// instant still leave exactly one running.
//
// The socket speaks lines: "show-panel", "open <link>" and "status", ended by an empty line.
// The running copy answers "showing" once it has acted on a request, or one JSON line for
// "status".
//
// Any program of the user's may connect, so the running copy guards what it holds: at most
// `maxConnections` connections at once (a new one pushes out the oldest), each dropped after
// `idleLimit` without a byte, and the listening goes on through failed accepts (see
// `SingleCopyListener`); with no descriptor left, the oldest connection makes room.
class SingleCopy final : public QObject {
    Q_OBJECT

public:
    struct Places {
        QString lockFile;
        QString socket;

        // The lock in the data folder, the socket "quorlen-<uid>" in the user's runtime folder.
        static Places standard(const QString& dataFolder);
    };

    enum class Claim {
        claimed,    // this copy runs: it holds the lock and listens
        forwarded,  // another copy runs and has the request
        refused,    // another copy holds the lock but could not be reached, or no lock
    };

    struct Outcome {
        Claim claim = Claim::refused;
        // Why, when refused; when claimed, why this copy runs without the lock (none taken).
        QString message;
    };

    // How long a copy that cannot take the lock waits for a running copy to answer.
    static constexpr int unlockedPatience = 500;

    // A request as read from the socket.
    struct Request {
        bool showPanel = false;
        bool status = false;
        QStringList links;

        bool operator==(const Request&) const = default;
    };

    // `timers`: where the idle limits and the accept retries are timed; the event loop's
    // timers when none.
    explicit SingleCopy(Places places, TimerSource* timers = nullptr, QObject* parent = nullptr);
    ~SingleCopy() override;

    // Takes the lock and listens, or hands the request to the running copy, waiting for it at
    // most `patience` ms (the running copy may still be starting to listen). When no lock can
    // be made at all, a running copy that answers still gets the request; else this copy runs
    // and listens without the lock.
    Outcome claim(const QStringList& links, int patience = 3000);

    // From now on a request shows the panel and opens its links; requests that came earlier
    // are answered now.
    void answer(std::function<void()> showPanel, std::function<void(const QStringList&)> open);
    // What "status" answers; an empty object until given.
    std::function<QJsonObject()> status = [] { return QJsonObject(); };

    bool claimed() const { return m_claimed; }
    bool listening() const { return m_listener.listening(); }
    // Whether accepting waits for its retry after a failed accept.
    bool acceptPaused() const { return m_listener.paused(); }
    // The connections held now.
    qsizetype connections() const { return qsizetype(m_connections.size()); }
    const Places& places() const { return m_places; }

    // The request lines ended by an empty line.
    static QByteArray encode(const Request& request);
    // A request from its bytes; none until its empty line arrived, or when it is too long.
    static std::optional<Request> decode(const QByteArray& bytes, bool* complete);
    // Sends a request to the copy listening at `socket` and returns its first answer line;
    // none when nobody answered within `patience` ms.
    static std::optional<QByteArray> ask(const QString& socket, const Request& request,
                                         int patience);

    // Requests longer than this are dropped unanswered.
    static constexpr qsizetype maxRequest = 64 * 1024;
    // The bounds on what other programs can make the running copy hold.
    static constexpr int maxConnections = 16;
    static constexpr std::chrono::milliseconds idleLimit{10'000};
    static constexpr std::chrono::milliseconds acceptRetry{1'000};

private:
    struct Connection {
        QLocalSocket* socket = nullptr;
        SingleCopyReader reader{maxRequest};
        std::unique_ptr<TimerSource::Pending> idle;
    };

    void listen();
    Outcome runUnlocked(const QStringList& links, const QString& why);
    void accept(qintptr descriptor);
    void read(QLocalSocket* socket);
    void reply(QLocalSocket* socket, const Request& request);
    Connection* connection(QLocalSocket* socket);
    // Ends a connection and lets go of it.
    void drop(QLocalSocket* socket);
    void forget(QLocalSocket* socket);

    Places m_places;
    QLockFile m_lock;
    std::unique_ptr<TimerSource> m_ownTimers;
    TimerSource& m_timers;
    SingleCopyListener m_listener;
    bool m_claimed = false;
    std::function<void()> m_showPanel;
    std::function<void(const QStringList&)> m_open;
    std::vector<std::unique_ptr<Connection>> m_connections;  // oldest first
    // Requests that came before `answer`; acted on even when their sender stopped waiting.
    std::vector<std::pair<QPointer<QLocalSocket>, Request>> m_waiting;
};

}  // namespace quorlen
