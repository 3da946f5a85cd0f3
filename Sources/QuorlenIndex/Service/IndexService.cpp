/*
 * Carries the public calls onto the service's thread, where the private `...Now` methods work on
 * the store, and brings that thread up and down with the object. Calls run in the order they were
 * queued, so the store opened by the constructor's posted body is there, or its error known,
 * before a later call looks for it. Without a store, the calls here that need one answer with that
 * error or with an empty value. Stops are also counted outside the queue, so that work already
 * running can notice one waiting behind it.
 */
#include "Service/IndexService.h"

#include "Assembly/SnapshotBasis.h"
#include "Assembly/SnapshotRows.h"
#include "FreedMemory.h"
#include "MemorySampler.h"
#include "QuitTiming.h"
#include "Scan/FileStat.h"
#include "Store/IndexLog.h"

#include <QTimer>

#include <algorithm>
#include <future>

namespace quorlen {

using namespace Qt::StringLiterals;

IndexService::IndexService(StoreOpener openStore, IndexSettings settings, double latency,
                           bool watching, std::optional<QString> configDirectory, Options options)
    : m_openStore(std::move(openStore)),
      m_storeError{u"The index database is not open."_s},
      m_settings(std::move(settings)),
      m_changes([this] { emit changesAvailable(); }),
      m_builtChanges([this] { emit builtChangesAvailable(); }),
      m_latency(latency),
      m_watching(watching),
      m_configDirectory(std::move(configDirectory)),
      m_clock(options.clock ? options.clock : &Clock::system()),
      m_timer(std::move(options.timer)),
      m_beforeAside(std::move(options.beforeAside))
{
    m_aside.setMaxThreadCount(1);
    m_aside.setObjectName(u"IndexService aside"_s);
    // With the timing lines on, the memory is followed through the program's first minute, in
    // which a launch reads, builds and settles: the first service made starts it.
    static const MemorySampler launchMemory(std::chrono::minutes(1));
    m_thread.setObjectName(u"IndexService"_s);
    m_thread.start();
    // An object can only be moved by the thread it lives in, so the constructing thread does it
    // here. From now on queued calls to the object run on the service's thread, the opening of the
    // store below being the first.
    moveToThread(&m_thread);
    post([this] {
        // With no opener `m_store` stays null and the error keeps its initial text; with an opener
        // that fails, the error is replaced by the opener's own. Either way requireStore() hands
        // it out.
        if (!m_openStore) return;
        auto opened = m_openStore();
        if (opened)
            m_store = std::move(*opened);
        else
            m_storeError = ServiceError::from(opened.error());
    });
}

IndexService::IndexService(StoreOpener openStore, IndexSettings settings, double latency,
                           bool watching, std::optional<QString> configDirectory)
    : IndexService(std::move(openStore), std::move(settings), latency, watching,
                   std::move(configDirectory), Options())
{
}

IndexService::~IndexService()
{
    QuitTiming::reached("index service going");
    if (!m_thread.isRunning()) return;
    QThread* home = QThread::currentThread();
    auto shutDown = [this, home] {
        QuitTiming::reached("index service closing");
        std::vector<QString> ids;
        // The ids are copied first so that no iterator into `m_live` is held while close() works
        // on the folders.
        for (const auto& [id, live] : m_live) ids.push_back(id);
        for (const QString& id : ids) close(id, false, std::nullopt);
        QuitTiming::reached("folders closed");
        // The folders are closed while the store is still open, and the store then goes on the
        // thread that opened it.
        m_store.reset();
        QuitTiming::reached("index closed");
        letGoOfSnapshots();
        QuitTiming::reached("snapshots let go of");
        // Only the thread an object lives in can push it to another, so this is the last step on
        // the service's thread. The rest of the destruction then finds the QObject living in the
        // destroying thread.
        moveToThread(home);
    };
    if (home == &m_thread) {
        shutDown();
    } else {
        // A standard promise rather than a blocking queued call, so that ThreadSanitizer sees
        // the service's thread finish with the members before this one destroys them.
        std::promise<void> done;
        std::future<void> closed = done.get_future();
        post([&shutDown, &done] {
            shutDown();
            done.set_value();
        });
        closed.wait();
    }
    // Quitting has to wait for the close: once the thread's event loop has ended, the posted
    // shutdown would not run and the wait above would not return.
    m_thread.quit();
    m_thread.wait();
    m_aside.waitForDone();
    QuitTiming::reached("index service gone");
}

void IndexService::letGoOfSnapshots()
{
    // The work the kept snapshots left to the pool ends first, so that nothing still holds
    // them (a whole index's items) once they go here; a new service, as a relaunch makes,
    // then builds its first snapshot in the memory they gave back.
    bool held = m_snapshotBasis && m_snapshotBasis->snapshot;
    if (held) {
        for (const auto& kept : {m_snapshotBasis->snapshot, m_snapshotBasis->retired})
            if (kept) kept->settle();
    }
    // The call stands on the left so that it runs even when `held` is already true; the other way
    // round, the short circuit would skip it and leave that work unsettled.
    held = settleHandedOut() || held;
    m_snapshotBasis.reset();
    m_snapshotRows.reset();
    // A pass over the heap pays only after a snapshot's worth went; without one, what was
    // freed stays for the next service to use as it is.
    if (held) FreedMemory::giveBack();
}

bool IndexService::settleHandedOut()
{
    bool held = false;
    for (const std::weak_ptr<BesideWork>& handed : m_handedOut) {
        // Alive while its snapshot is or while a task of it is queued or under way; a caller
        // that still holds the snapshot keeps it, settled.
        if (const std::shared_ptr<BesideWork> work = handed.lock()) {
            work->settle();
            held = true;
        }
    }
    m_handedOut.clear();
    return held;
}

IndexService::StoreOpener IndexService::storeAt(const QString& path, const Clock& clock)
{
    return [path, &clock]() { return Store::open(path, clock); };
}

void IndexService::post(std::function<void()> body)
{
    // Queued even when asked for from the service's own thread, so `body` runs after the current
    // call has returned rather than inside it.
    QMetaObject::invokeMethod(this, std::move(body), Qt::QueuedConnection);
}

void IndexService::after(std::chrono::milliseconds delay, std::function<void()> body)
{
    if (!m_timer) {
        // With the service as its context, the timer runs `body` on the service's thread and drops
        // it if the service goes first.
        QTimer::singleShot(delay, this, std::move(body));
        return;
    }
    // A timer passed in the options may fire after the service has gone; the pointer then reads
    // null and the body is dropped.
    QPointer<IndexService> self(this);
    m_timer(delay, [self, body = std::move(body)]() {
        if (self) QMetaObject::invokeMethod(self.data(), body, Qt::QueuedConnection);
    });
}

QString IndexService::callFailure(std::exception_ptr thrown)
{
    QString what = u"unknown exception"_s;
    // Rethrowing is how the type behind the pointer is found. Something thrown that is no
    // std::exception keeps the default text and gives "The index service failed: unknown
    // exception".
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& exception) {
        what = QString::fromLocal8Bit(exception.what());
    } catch (...) {
    }
    qCWarning(lcIndex) << "a call of the index service threw:" << what;
    return u"The index service failed: "_s + what;
}

IndexService::Result<void> IndexService::requireStore() const
{
    if (!m_store) return std::unexpected(m_storeError);
    return {};
}

void IndexService::announce(const QString& rootID)
{
    m_changes.yield(rootID);
}

void IndexService::announceBuilt(QSet<RootPath> folders)
{
    m_builtChanges.yield(std::move(folders));
}

QFuture<IndexService::Result<void>> IndexService::storeOpened()
{
    return call([this] { return requireStore(); });
}

QFuture<IndexSettings> IndexService::settings()
{
    return call([this] { return m_settings; });
}

QFuture<Writer::Hooks> IndexService::writerHooks()
{
    return call([this] { return m_writerHooks; });
}

QFuture<void> IndexService::setWriterHooks(Writer::Hooks hooks)
{
    return call([this, hooks = std::move(hooks)]() { m_writerHooks = hooks; });
}

QFuture<IndexService::Launch> IndexService::launch()
{
    return call([this] { return launchNow(); });
}

QFuture<IndexService::Result<QString>> IndexService::addRoot(const QString& url)
{
    // The body runs after this function has returned, so arguments taken by reference are captured
    // by value, here and in the calls below.
    return call([this, url] { return addRootNow(url); });
}

QFuture<IndexService::Result<void>> IndexService::removeRoot(const QString& rootID)
{
    return call([this, rootID] { return removeRootNow(rootID); });
}

QFuture<IndexService::Result<void>> IndexService::removeAllRoots()
{
    return call([this]() -> Result<void> {
        if (auto ready = requireStore(); !ready) return ready;
        auto grants = m_store->grants();
        if (!grants) return std::unexpected(ServiceError::from(grants.error()));
        // The first failure ends the loop and earlier removals stand: if the second of three
        // folders fails, the first is already removed and the third is not tried.
        for (const GrantRecord& grant : *grants)
            if (auto removed = removeRootNow(grant.rootID); !removed) return removed;
        return {};
    });
}

QFuture<IndexService::Result<bool>> IndexService::retryUnavailable()
{
    return call([this] { return retryUnavailableNow(); });
}

QFuture<void> IndexService::stop()
{
    // Counted on the caller's thread before the call is queued, so stopRequested() turns true
    // while the service is still busy with a walk.
    const quint64 asked = ++m_stopsAsked;
    return call([this, asked] {
        QuitTiming::reached("engine stopping");
        stopNow();
        // What was handed to the side thread before the stop is finished before it answers.
        m_aside.waitForDone();
        // Stores this stop's own number rather than the current count, so that a stop asked for
        // meanwhile still shows as waiting.
        m_stopsDone.store(asked);
    });
}

bool IndexService::stopRequested() const
{
    // With stops 1 and 2 asked for, the end of the first stores 1, and 1 < 2 keeps this true until
    // the second has run.
    return m_stopsDone.load() < m_stopsAsked.load();
}

QFuture<IndexService::Result<void>> IndexService::update(const IndexSettings& settings)
{
    return call([this, settings] { return updateNow(settings); });
}

QFuture<IndexService::WriteResult<WriteReceipt>> IndexService::perform(
    const QString& label, const std::vector<FileChange>& changes)
{
    return call([this, label, changes] { return performNow(label, changes); });
}

QFuture<IndexService::WriteResult<WriteReceipt>> IndexService::perform(const QString& label,
                                                                       const FileChange& change)
{
    return perform(label, std::vector<FileChange>{change});
}

QFuture<IndexService::WriteResult<std::optional<UndoableChange>>> IndexService::lastUndoable()
{
    return call([this] { return lastUndoableNow(); });
}

QFuture<IndexService::WriteResult<WriteReceipt>> IndexService::undo(qint64 change)
{
    return call([this, change] { return undoNow(change); });
}

QFuture<IndexService::WriteResult<WriteReceipt>> IndexService::undoLast()
{
    return call([this]() -> WriteResult<WriteReceipt> {
        // The answer has two layers: an error, or a success that may hold no change, which becomes
        // a refusal of its own. Looking up and undoing in one queued body keeps another call's
        // edit from slipping in between.
        auto last = lastUndoableNow();
        if (!last) return std::unexpected(last.error());
        if (!*last) return std::unexpected(WriteRefusal::nothingToUndo());
        return undoNow((*last)->change);
    });
}

QFuture<IndexService::WriteResult<std::vector<InterruptedWrite>>> IndexService::interruptedWrites()
{
    return call([this]() -> WriteResult<std::vector<InterruptedWrite>> {
        if (!m_store) return std::unexpected(WriteRefusal::failed(m_storeError.description));
        return writer().interrupted();
    });
}

QFuture<IndexService::WriteResult<void>> IndexService::resolveInterrupted(qint64 id, bool restore,
                                                                          bool overwriteLaterEdits)
{
    return call([this, id, restore, overwriteLaterEdits]() -> WriteResult<void> {
        if (!m_store) return std::unexpected(WriteRefusal::failed(m_storeError.description));
        auto receipt = writer().resolve(id, restore, overwriteLaterEdits);
        if (!receipt) return std::unexpected(receipt.error());
        std::vector<RootPath> files;
        // A resolve can succeed without a receipt; the list is then empty, and the call still
        // succeeds.
        if (*receipt)
            for (const WrittenFile& file : (*receipt)->files) files.push_back(file.file);
        reindex(files);
        return {};
    });
}

QFuture<IndexService::Result<QStringList>> IndexService::paths(const QString& rootID)
{
    return call([this, rootID]() -> Result<QStringList> {
        if (auto ready = requireStore(); !ready) return std::unexpected(ready.error());
        auto files = m_store->files(rootID);
        if (!files) return std::unexpected(ServiceError::from(files.error()));
        QStringList paths;
        for (const auto& [path, record] : *files)
            if (!record.evicted) paths.append(path);
        // QString's own order compares code units, so `Zeta.md` comes before `alpha.md` whatever
        // the locale.
        std::sort(paths.begin(), paths.end());
        return paths;
    });
}

QFuture<void> IndexService::deliver(const QString& rootID, const RootWatcher::Batch& batch)
{
    return call([this, rootID, batch] { handle(batch, rootID); });
}

QFuture<QHash<QString, QString>> IndexService::unavailable()
{
    return call([this] { return m_unavailable; });
}

QFuture<QHash<QString, QString>> IndexService::problems()
{
    return call([this] { return m_problems; });
}

QFuture<QStringList> IndexService::openRoots()
{
    return call([this] {
        QStringList ids;
        for (const auto& [id, live] : m_live) ids.append(id);
        return ids;
    });
}

IndexService::Launch IndexService::launchNow() const
{
    // A store that is not open, or grants that cannot be read, give the same answer as no granted
    // folder: 0 and not cached.
    if (!m_store) return {};
    auto grants = m_store->grants();
    if (!grants) return {};
    Launch launch{qint64(grants->size()), false};
    for (const GrantRecord& grant : *grants) {
        auto state = m_store->rootState(grant.rootID);
        // A state that cannot be read counts as none, and one saved state settles the matter: with
        // three folders of which only the second has one, the loop ends there with `granted` 3 and
        // `cached` true.
        if (state && *state) {
            launch.cached = true;
            break;
        }
    }
    return launch;
}

QStringList IndexService::otherRoots(const QString& than) const
{
    QStringList others;
    if (!m_store) return others;
    auto grants = m_store->grants();
    if (!grants) return others;
    for (const GrantRecord& grant : *grants) {
        // Folders known to be unavailable are left out. An open folder gives the path held in its
        // context, one granted but not open its granted path through realPath(). An empty list can
        // mean a failed read as well as no other folder.
        if (grant.rootID == than || m_unavailable.contains(grant.rootID)) continue;
        const auto open = m_live.find(grant.rootID);
        others.append(open != m_live.end() ? open->second.context.url : realPath(grant.path));
    }
    return others;
}

}  // namespace quorlen
