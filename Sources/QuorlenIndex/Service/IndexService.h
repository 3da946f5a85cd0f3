#pragma once

#include "Assembly/FolderLinks.h"
#include "Config/RootConfig.h"
#include "HeldAccess.h"
#include "Model/Clock.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectHealth.h"
#include "Projects/ProjectNameCheck.h"
#include "Scan/RootContext.h"
#include "Scan/RootScanner.h"
#include "Scan/RootWatcher.h"
#include "Scan/ScanProgress.h"
#include "Service/ChangeStream.h"
#include "Snapshot/FolderLink.h"
#include "Snapshot/IndexedItem.h"
#include "Store/DatabaseError.h"
#include "Store/GrantRecord.h"
#include "Store/IndexSettings.h"
#include "Store/ServiceError.h"
#include "Store/Store.h"
#include "Writer/FileChange.h"
#include "Writer/InterruptedWrite.h"
#include "Writer/UndoableChange.h"
#include "Writer/WriteReceipt.h"
#include "Writer/WriteRefusal.h"
#include "Writer/Writer.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

class QElapsedTimer;

#include <atomic>
#include <chrono>
#include <exception>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace quorlen {

class BesideWork;
class IndexSnapshot;
class SiteConfigCache;
class SnapshotRows;
struct SnapshotBasis;
struct SnapshotReuse;

// The engine's front door: the one object through which the application reaches the index.
// It owns the index database, the open watched folders with their watchers, the scan progress
// and the two change streams, and hands every edit to the journalled writer.
//
// The service lives on a thread of its own, which is its one serial executor: every operation
// runs there, one at a time, and the store's connection is opened and used there only. Callers
// on other threads get a QFuture for each call and continue with `.then(context, ...)`; the
// change streams, the progress and the two signals may be used from any thread.
class IndexService final : public QObject {
    Q_OBJECT

public:
    template <class T>
    using Result = std::expected<T, ServiceError>;
    template <class T>
    using WriteResult = std::expected<T, WriteRefusal>;
    using Trace = std::function<void(const QString& line)>;
    using StoreOpener = std::function<std::expected<std::unique_ptr<Store>, DatabaseError>()>;
    // Runs `fire` once `delay` has passed, on any thread; the service hops onto its own thread.
    using Timer = std::function<void(std::chrono::milliseconds delay, std::function<void()> fire)>;

    // The facts known before starting.
    struct Launch {
        qint64 granted = 0;
        bool cached = false;  // at least one granted folder has a saved state row
        bool operator==(const Launch&) const = default;
    };

    // What re-reading a folder's own settings file led to.
    enum class ConfigChange { unchanged, ignores, walked };

    struct Options {
        const Clock* clock = &Clock::system();
        // Delays the repair walks and the hold at start; by default a QTimer on the service.
        Timer timer;
        // Runs on the side thread before each piece of work handed to it (tests hold that work
        // there with it).
        std::function<void()> beforeAside;
    };

    // Nothing is read from disk here but the store, which `openStore` opens on the service's
    // thread. `latency` is the watchers' coalescing delay in seconds (the app's is 0.3); with
    // `watching` off folders are indexed but not watched; `configDirectory`, when set, holds
    // every folder's settings file.
    IndexService(StoreOpener openStore, IndexSettings settings, double latency, bool watching,
                 std::optional<QString> configDirectory, Options options);
    IndexService(StoreOpener openStore, IndexSettings settings, double latency, bool watching,
                 std::optional<QString> configDirectory = std::nullopt);
    // Closes every folder (without saving; call stop() first for that) and the store.
    ~IndexService() override;

    // An opener of the index database at `path`, dated by `clock` (which must outlive it).
    static StoreOpener storeAt(const QString& path, const Clock& clock = Clock::system());
    // Where a folder's settings file lives when settings live in `directory`.
    static QString configFile(const QString& folder, const QString& directory)
    {
        return RootContext::configFileFor(folder, directory);
    }

    // Root ids of folders whose index changed; "" is a change of no single folder.
    ChangeStream<QString>& changes() { return m_changes; }
    // Site folders whose build output changed.
    ChangeStream<QSet<RootPath>>& builtChanges() { return m_builtChanges; }
    ScanProgress& progress() { return m_progress; }

    // Whether the store opened.
    QFuture<Result<void>> storeOpened();
    QFuture<IndexSettings> settings();
    QFuture<Writer::Hooks> writerHooks();
    QFuture<void> setWriterHooks(Writer::Hooks hooks);

    QFuture<Launch> launch();
    QFuture<Result<QString>> addRoot(const QString& url);
    QFuture<Result<void>> removeRoot(const QString& rootID);
    QFuture<Result<void>> removeAllRoots();
    QFuture<Result<bool>> retryUnavailable();

    QFuture<Result<void>> start(std::chrono::milliseconds hold = {}, Trace trace = {});
    // Closes every open folder, saving where each stands. A walk running when it is asked for
    // ends at its next folder or written block, and the folder keeps the position saved
    // before that walk; a start asked for earlier opens no more folders.
    QFuture<void> stop();
    QFuture<Result<void>> rebuild();
    QFuture<Result<void>> update(const IndexSettings& settings);

    QFuture<WriteResult<WriteReceipt>> perform(const QString& label,
                                               const std::vector<FileChange>& changes);
    QFuture<WriteResult<WriteReceipt>> perform(const QString& label, const FileChange& change);
    QFuture<WriteResult<std::optional<UndoableChange>>> lastUndoable();
    QFuture<WriteResult<WriteReceipt>> undo(qint64 change);
    QFuture<WriteResult<WriteReceipt>> undoLast();
    QFuture<WriteResult<std::vector<InterruptedWrite>>> interruptedWrites();
    QFuture<WriteResult<void>> resolveInterrupted(qint64 id, bool restore,
                                                  bool overwriteLaterEdits = false);
    // The relative paths of the folder's indexed files that are on the disk, sorted.
    QFuture<Result<QStringList>> paths(const QString& rootID);

    // Per-project choices kept in the index.
    // Each is stored first; only when the store write succeeded are the affected root ids
    // announced, once each ("" for a choice that concerns no single folder).
    struct SeenItem {
        IndexedItem item;
        QDateTime at;
    };
    // Promotes a folder to a project (or takes that back) and refreshes its folder's projects,
    // reading the folder's git facts again.
    QFuture<Result<void>> setPromoted(const RootPath& folder, bool promoted);
    QFuture<Result<ProjectNameState>> projectNameState(const RootPath& project);
    // Gives the project a name (trimmed); none, a blank one or the detected name clears it.
    // A former given name is filed among the earlier names, once, ignoring case.
    QFuture<Result<void>> setProjectName(const RootPath& project,
                                         const std::optional<QString>& name);
    QFuture<Result<void>> forgetProjectName(const RootPath& project, const QString& name);
    QFuture<Result<void>> restoreProjectName(const RootPath& project,
                                             const ProjectNameState& state);
    QFuture<Result<void>> setBlog(const RootPath& folder, bool blog);
    QFuture<Result<void>> setBlogSuggestionDismissed(const RootPath& folder, bool dismissed);
    QFuture<Result<void>> setSuggestionDismissed(const RootPath& folder, bool dismissed);
    QFuture<Result<void>> setTestFoldersDismissed(const RootPath& folder, bool dismissed);
    // The seen and squash marks: done items' for setSquashed and markDone, open items' for
    // markSeen and setStaleSquashed; the other items are left out of the write but their
    // folders are still announced.
    QFuture<Result<void>> setSquashed(const std::vector<IndexedItem>& items, bool squashed);
    QFuture<Result<void>> markSeen(const std::vector<SeenItem>& items);
    QFuture<Result<void>> markDone(const std::vector<IndexedItem>& items, const QDateTime& at);
    QFuture<Result<void>> setStaleSquashed(const std::vector<IndexedItem>& items, bool squashed);
    // Tags are kept in lower case; no project records the tag as linked to none.
    QFuture<Result<void>> setTagLink(const QString& tag, const std::optional<RootPath>& project);
    QFuture<Result<void>> clearTagLink(const QString& tag);
    QFuture<Result<void>> setTagChoiceDismissed(const QString& tag, bool dismissed);
    QFuture<Result<void>> setDriftDoc(const RootPath& project, const std::optional<QString>& doc);
    QFuture<Result<void>> setHealthCheckHidden(ProjectHealth::Check check, const RootPath& project,
                                               bool hidden);
    // Shows a hidden check again by its stored name ("missingSetup:" + a file name for one
    // missing setup file).
    QFuture<Result<void>> showHealthCheck(const QString& check, const RootPath& project);
    QFuture<Result<void>> setSetupFileHidden(const QString& file, const RootPath& project,
                                             bool hidden);

    // Hands a batch of changed paths to the folder's change handling, as its watcher does.
    QFuture<void> deliver(const QString& rootID, const RootWatcher::Batch& batch);

    // Granted folders that cannot be opened, with the reason.
    QFuture<QHash<QString, QString>> unavailable();
    // Open folders whose changes keep failing to reach the index, with a text to show.
    QFuture<QHash<QString, QString>> problems();
    // The root ids of the open folders, in id order.
    QFuture<QStringList> openRoots();

    // Everything indexed as one immutable value, its caches built; `now` dates project health.
    // Rows decoded for earlier snapshots are kept and only what changed is read again;
    // `fromScratch` reads everything (to check the kept rows against).
    QFuture<Result<std::shared_ptr<const IndexSnapshot>>> snapshot(const QDateTime& now,
                                                                   bool fromScratch = false);
    // How often snapshots took over parts of the previous one (for tests and measurements).
    QFuture<SnapshotReuse> snapshotReuse();
    // The first page kept at `path` beside the index, as a snapshot made as `snapshot` makes
    // one before the folders open: a few files' items, read in milliseconds. None when no page
    // is kept there (or it cannot be read: the launch then waits for the whole index).
    QFuture<Result<std::shared_ptr<const IndexSnapshot>>> firstPage(const QString& path,
                                                                    const QDateTime& now);
    // Keeps at `path` the first page made of `files`: their rows and every small table of the
    // index at `indexPath` (this service's own), read on a connection of its own after every
    // write asked for before. The copy is made on a side thread, so the calls asked for after
    // this one (an edit the user makes) do not wait for its reads and its syncs; `stop` waits
    // for it.
    QFuture<Result<void>> keepFirstPage(const QString& indexPath, const QString& path,
                                        const std::vector<RootPath>& files);

    // The folder links and submodules of a watched folder, as the snapshot lists them.
    using Granted = FolderLinks::Granted;
    static std::vector<FolderLink> links(const QString& in,
                                         const std::vector<FolderRecord>& folders,
                                         const QStringList& follow,
                                         const std::vector<Granted>& granted)
    {
        return FolderLinks::links(in, folders, follow, granted);
    }
    static QStringList submodules(const QString& in, const std::vector<FolderRecord>& folders,
                                  const QStringList& ignoring)
    {
        return FolderLinks::submodules(in, folders, ignoring);
    }

    // Runs `body(Store&)` on the service's thread: the place for reads the interface needs
    // (the snapshot is assembled the same way) and for checks.
    template <class Body>
    auto withStore(Body body) -> QFuture<Result<std::invoke_result_t<Body, Store&>>>
    {
        using Value = std::invoke_result_t<Body, Store&>;
        return call([this, body = std::move(body)]() mutable -> Result<Value> {
            if (!m_store) return std::unexpected(m_storeError);
            if constexpr (std::is_void_v<Value>) {
                body(*m_store);
                return {};
            } else {
                return body(*m_store);
            }
        });
    }

signals:
    // A yield on `changes` / `builtChanges` (emitted on the service's thread).
    void changesAvailable();
    void builtChangesAvailable();

private:
    // A trace line's time: what `timer` measured, in seconds.
    static QString traceSeconds(const QElapsedTimer& timer);

    // One open folder.
    struct Live {
        RootContext context;
        std::unique_ptr<HeldAccess> access;
        std::unique_ptr<RootWatcher> watcher;
        // A walk of the folder ended on a stop request: its saved state is left as it was.
        bool walkCut = false;
    };
    // Repairs of a folder whose change handling failed.
    struct Repair {
        int failures = 0;
        quint64 ticket = 0;  // the scheduled walk that still counts
        bool scheduled = false;
    };
    struct StartRun;

    // Runs `body` on the service's thread and gives its result. An exception thrown by `body`
    // must neither end the process nor leave the future waiting: a call that answers with a
    // service error or a write refusal answers with it as one, any other call finishes with
    // the exception stored in its future.
    template <class Body>
    auto call(Body body) -> QFuture<std::invoke_result_t<Body>>
    {
        using Value = std::invoke_result_t<Body>;
        auto promise = std::make_shared<QPromise<Value>>();
        QFuture<Value> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(
            this,
            [promise, body = std::move(body)]() mutable {
                try {
                    if constexpr (std::is_void_v<Value>) {
                        body();
                    } else {
                        promise->addResult(body());
                    }
                } catch (...) {
                    failedCall(*promise, std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }
    // What a call whose body threw answers.
    template <class Value>
    static void failedCall(QPromise<Value>& promise, std::exception_ptr thrown)
    {
        const QString description = callFailure(thrown);
        if constexpr (IsResult<Value>::value)
            promise.addResult(Value(std::unexpected(ServiceError{description})));
        else if constexpr (IsWriteResult<Value>::value)
            promise.addResult(Value(std::unexpected(WriteRefusal::failed(description))));
        else
            promise.setException(thrown);
    }
    template <class V>
    struct IsResult : std::false_type {
    };
    template <class T>
    struct IsResult<std::expected<T, ServiceError>> : std::true_type {
    };
    template <class V>
    struct IsWriteResult : std::false_type {
    };
    template <class T>
    struct IsWriteResult<std::expected<T, WriteRefusal>> : std::true_type {
    };
    // "The index service failed: " and the exception's own text.
    static QString callFailure(std::exception_ptr thrown);
    // Runs `body` on the service's thread later (after `delay` through the timer when given).
    void post(std::function<void()> body);
    void after(std::chrono::milliseconds delay, std::function<void()> body);

    Result<void> requireStore() const;
    RootScanner scanner();
    // Whether a stop was asked for that has not run yet (any thread).
    bool stopRequested() const;
    QDateTime now() const { return m_clock->now(); }
    void announce(const QString& rootID);
    void announceBuilt(QSet<RootPath> folders);

    // Folders.
    Result<QString> addRootNow(const QString& url);
    Result<void> removeRootNow(const QString& rootID);
    Result<void> rewalkRoots(const QString& containing, const QString& except);
    QStringList otherRoots(const QString& than) const;
    Launch launchNow() const;
    Result<bool> retryUnavailableNow();
    std::optional<QString> resolve(const GrantRecord& grant);
    Result<void> open(const QString& rootID, const QString& url, const Trace& trace);
    void startWatching(const QString& rootID);
    void close(const QString& rootID, bool saving, std::optional<quint64> eventID);
    void drain(const QString& rootID);

    // Lifecycle.
    void beginStart(std::shared_ptr<QPromise<Result<void>>> promise, std::chrono::milliseconds hold,
                    Trace trace, quint64 stops);
    void startNext(std::shared_ptr<StartRun> run);
    void openForStart(std::shared_ptr<StartRun> run);
    void finishStart(std::shared_ptr<StartRun> run);
    void stopNow();
    // On the way out: the kept snapshots and rows go, with the work they left to the pool.
    void letGoOfSnapshots();
    // Settles the work the snapshots handed out from scratch left to the pool; whether any
    // was still held.
    bool settleHandedOut();
    Result<void> updateNow(const IndexSettings& settings);
    Result<void> reparseChangelogs();

    // Change handling.
    void handle(RootWatcher::Batch batch, const QString& rootID);
    Result<void> handleSteps(RootWatcher::Batch& batch, const QString& rootID);
    Result<ConfigChange> rootConfigChanged(const QString& rootID);
    // Gives the number of files whose rows changed; `files`, when given, learns the walk's
    // `ScanReport::files`.
    Result<qint64> fullWalk(const QString& rootID, bool reparse, bool announcing = true,
                            std::optional<QStringList>* files = nullptr);
    // Puts the folder's watcher on its ignores again when they differ from `before`'s.
    void rewatch(const QString& rootID, const RootContext& before);
    Result<void> saveState(const QString& rootID, quint64 eventID);
    void reindex(const std::vector<RootPath>& files);
    static std::vector<std::vector<std::optional<QString>>> formats(const RootConfig& config);
    void failed(const QString& rootID, const RootContext& context, const QString& description);
    void scheduleRepair(const QString& rootID);
    void repair(const QString& rootID, quint64 ticket);
    void repaired(const QString& rootID);

    // Projects.
    Result<void> refreshProjects(const QString& rootID,
                                 const std::optional<QSet<QString>>& gitChanged);
    QSet<QString> otherSites(const QString& rootID, const std::vector<FolderRecord>& folders);

    // Snapshot.
    Result<std::shared_ptr<const IndexSnapshot>> snapshotNow(const QDateTime& now,
                                                             bool fromScratch);
    // Tells the kept snapshot rows what a change to the index touched, given the connection's
    // change count from before it.
    void touched(const QString& rootID, const QStringList& paths, qint64 changesBefore);
    qint64 storeChanges();
    // The connection's count of changed rows when enough was written since the log was last
    // copied into the database for a copy to be due; none otherwise.
    std::optional<qint64> checkpointDue();
    // Copies the log into the database when a copy is due.
    void checkpointWhenGrown();
    // The same, once what was written is announced (with checkpoints held while it was
    // written) and its snapshot handed out: the copy waits for the disk, so it is made after
    // the next snapshot rather than before it, or after a rest when none is asked for.
    void checkpointSoon();
    // The batch's paths relative to the open folder; {""} for the folder itself.
    QStringList relativePaths(const QSet<QString>& paths, const QString& rootID) const;

    // Writes.
    Writer writer();
    WriteResult<WriteReceipt> performNow(const QString& label,
                                         const std::vector<FileChange>& changes);
    WriteResult<std::optional<UndoableChange>> lastUndoableNow();
    WriteResult<WriteReceipt> undoNow(qint64 change);
    // What a write touched, for the kept snapshot rows.
    void touchedBy(const std::vector<RootPath>& files, qint64 changesBefore);

    // In declaration order of the state the service keeps.
    StoreOpener m_openStore;
    std::unique_ptr<Store> m_store;
    ServiceError m_storeError;
    IndexSettings m_settings;
    ScanProgress m_progress;
    ChangeStream<QString> m_changes;
    ChangeStream<QSet<RootPath>> m_builtChanges;
    std::map<QString, Live> m_live;
    QHash<QString, QString> m_unavailable;
    double m_latency;
    bool m_watching;
    Writer::Hooks m_writerHooks;
    std::optional<QString> m_configDirectory;
    const Clock* m_clock;
    Timer m_timer;
    std::map<QString, Repair> m_repairs;
    QHash<QString, QString> m_problems;
    quint64 m_nextTicket = 0;
    // The connection's count of changed rows when the log was last copied into the database.
    qint64 m_checkpointedChanges = 0;
    // A copy of the log is due, and the rest after which it is made is running.
    bool m_checkpointWaits = false;
    // Site configuration texts kept between snapshots.
    std::shared_ptr<SiteConfigCache> m_siteConfigs;
    // File, item and seen-mark rows kept between snapshots.
    std::shared_ptr<SnapshotRows> m_snapshotRows;
    // The last snapshot made from those rows and what it was made from.
    std::shared_ptr<SnapshotBasis> m_snapshotBasis;
    // The work left to the pool by snapshots read from scratch and handed out without being
    // kept: it holds a whole index's items until it ends, whether or not the caller still
    // holds the snapshot, so it is settled before the next full read and on the way out rather
    // than left to overlap them.
    std::vector<std::weak_ptr<BesideWork>> m_handedOut;
    // Stops asked for (counted on the caller's thread) and the last one that ran.
    std::atomic<quint64> m_stopsAsked{0};
    std::atomic<quint64> m_stopsDone{0};
    QThread m_thread;
    // One thread beside the service's, for work that reads on a connection of its own and needs
    // nothing of the service's state (the first page's copy), in the order it was handed over.
    std::function<void()> m_beforeAside;
    QThreadPool m_aside;
};

}  // namespace quorlen
