#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <sys/types.h>

namespace quorlen {

// Follows one folder and everything under it with inotify and hands the changes over as
// batches of absolute paths. One watch per folder the filter lets through; folders that appear
// are watched as they come and folders moved in are walked, so files made before their watch
// existed are reported too. Events are gathered for the latency: the first event after a quiet
// spell goes out at once, later ones wait until a latency has passed since the last batch, or
// until no event came for a sixth of the latency.
//
// Anything that may lose paths asks for a full scan instead: an overflowing event queue, a
// watch that cannot be added (ENOSPC: the per-user watch limit), and the removal or move of
// the watched folder itself. Event ids are microseconds since 1970, kept strictly increasing,
// so an id saved by one run stays below every id of a later one. There is no history to
// replay: a watcher started after a saved id reports, at once, the end of the (empty) history
// together with a full-scan request, and the folder is reconciled by walking it.
class FolderWatcher {
public:
    struct Batch {
        QSet<QString> paths;
        QSet<QString> ownPaths;  // paths whose events all followed writes noted as our own
        bool needsFullScan = false;
        bool historyDone = false;
        quint64 lastEventID = 0;  // the largest id in the batch
    };
    // Whether a folder (absolute path) below the watched one gets a watch.
    using Filter = std::function<bool(const QString& folder)>;

    FolderWatcher(QString path, std::optional<quint64> since, double latency, Filter filter = {});
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    const QString& path() const { return m_path; }

    // Adds the watches and starts delivering; false when inotify is unavailable or the
    // watcher was stopped.
    bool start();
    // Delivers every event that occurred so far before returning.
    void flush();
    // Flushes, stops and ends the batches; later calls do nothing.
    void stop();

    // The next batch, waiting at most `timeout`; none when the wait ran out, or when the
    // watcher has stopped and every batch was taken.
    std::optional<Batch> next(std::chrono::milliseconds timeout);
    // Whether the watcher has stopped and every batch was taken.
    bool finished() const;
    // Called on the watcher's thread each time a batch is queued, so a consumer can take it
    // without waiting in `next`; it must not call into the watcher. Set it before start().
    void setDelivered(std::function<void()> delivered);

    // Paths this process is about to write (or has just written): their next events count
    // as our own.
    void noteOwnWrites(const QStringList& paths);

    // Puts a new filter in place: folders it now leaves out lose their watch, and folders it
    // now lets in get one (their files are not reported). Returns once it is in place.
    void setFilter(Filter filter);

    // For tests: asked before each inotify_add_watch; an errno it gives (0: none) makes that
    // call fail with it, the way a full watch table (ENOSPC) does. Set it before start().
    using WatchFailure = std::function<int(const QString& folder)>;
    void setWatchFailure(WatchFailure failure);
    // For tests: raw inotify records, handled at the watcher's next wake-up as though read
    // from the queue (an IN_Q_OVERFLOW record, say).
    void feed(const QByteArray& events);

    static quint64 currentEventID();
    // The UUID of the file system that holds the path (links followed), when it has one.
    static std::optional<QString> deviceUUID(const QString& path);

private:
    struct Pending {
        QSet<QString> own;
        QSet<QString> other;
        bool needsFullScan = false;
        bool historyDone = false;
        quint64 lastEventID = 0;
        bool isEmpty() const
        {
            return own.isEmpty() && other.isEmpty() && !needsFullScan && !historyDone;
        }
    };

    void run();
    bool drain();  // reads every queued event; false when the read failed for good
    void handleEvents(const char* data, qsizetype size);
    void handle(int wd, quint32 mask, const QString& name);
    void addTree(const QString& folder, bool report);
    void dropTree(const QString& folder);
    void refilter(Filter filter);
    void record(const QString& path);
    quint64 nextID();
    void deliver();
    void wake();

    QString m_path;
    std::optional<quint64> m_since;
    std::chrono::milliseconds m_latency;
    Filter m_filter;
    WatchFailure m_watchFailure;
    std::function<void()> m_delivered;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    bool m_started = false;
    bool m_stopped = false;

    // Owned by the watcher's thread once it runs (by start() before).
    QHash<int, QString> m_folders;
    QHash<QString, int> m_watches;
    Pending m_pending;
    quint64 m_lastID = 0;
    std::chrono::steady_clock::time_point m_lastDelivery{};
    quint64 m_recorded = 0;  // paths recorded so far
    // The device of the last folder whose link count was asked about, and whether its file
    // system counts folders in links.
    std::pair<dev_t, bool> m_countingDevice{dev_t(-1), false};

    mutable std::mutex m_lock;  // guards everything below
    std::condition_variable m_changed;
    std::deque<Batch> m_batches;
    QSet<QString> m_ownWrites;
    QByteArray m_fed;
    std::optional<Filter> m_nextFilter;
    bool m_finished = false;
    quint64 m_flushRequests = 0;
    quint64 m_flushesDone = 0;
    bool m_quit = false;
};

}  // namespace quorlen
