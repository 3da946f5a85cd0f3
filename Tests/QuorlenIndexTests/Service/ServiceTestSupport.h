#pragma once

#include "Service/IndexService.h"
#include "Store/IndexSettings.h"

#include "Support/FixedClock.h"

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorlen::test {

// A timer that fires only when the test says so: the delays asked for are kept in order.
class ManualTimer {
public:
    IndexService::Timer function();
    // The delays of the timers not fired yet, oldest first.
    std::vector<std::chrono::milliseconds> pending() const;
    // Fires the oldest timer; false when there is none.
    bool fireNext();

private:
    struct Entry {
        std::chrono::milliseconds delay;
        std::function<void()> fire;
    };
    mutable std::mutex m_lock;
    std::deque<Entry> m_entries;
};

// A service on a temporary index database, with temporary watched folders beside it.
class ServiceFixture {
public:
    ServiceFixture();
    ~ServiceFixture();

    static IndexSettings defaultSettings();

    // Makes (or makes again) the service on the same database.
    IndexService& make(bool watching = true, double latency = 0.05);
    IndexService& service() { return *m_service; }
    void destroy() { m_service.reset(); }

    // A new folder under the temporary folder (absolute path).
    QString folder(const QString& name);
    static void write(const QString& path, const QByteArray& bytes);

    // Waits for a call's result; the service runs on its own thread meanwhile.
    template <class T>
    static T result(QFuture<T> future)
    {
        future.waitForFinished();
        return future.result();
    }
    static void finish(QFuture<void> future) { future.waitForFinished(); }

    // Everything announced on the change stream since the last call.
    QStringList announced();
    // Runs the event loop until `rootID` is announced, at most `limit`; true when it was.
    bool waitForAnnouncement(const QString& rootID,
                             std::chrono::milliseconds limit = std::chrono::seconds(5));

    QString addRoot(const QString& path);
    QStringList paths(const QString& rootID);
    std::optional<RootStateRecord> rootState(const QString& rootID);
    // Runs SQL on the service's connection.
    void execute(const QString& sql);
    // The index database's file.
    QString database() const { return m_dir.filePath(QStringLiteral("index.sqlite")); }

    IndexSettings settings = defaultSettings();
    ManualTimer timer;
    // Handed to the services made from now on (see `IndexService::Options`).
    std::function<void()> beforeAside;
    support::FixedClock clock;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<IndexService> m_service;
};

}  // namespace quorlen::test
