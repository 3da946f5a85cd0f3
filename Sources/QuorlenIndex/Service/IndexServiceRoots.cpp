// Watched folders: adding, removing, opening, closing and retrying.
#include "RootAccess.h"
#include "Scan/FileStat.h"
#include "Scan/RootScanner.h"
#include "Service/IndexService.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUuid>

namespace quorlen {

using namespace Qt::StringLiterals;

IndexService::Result<QString> IndexService::addRootNow(const QString& url)
{
    if (auto ready = requireStore(); !ready) return std::unexpected(ready.error());
    const QString real = realPath(url);
    auto grants = m_store->grants();
    if (!grants) return std::unexpected(ServiceError::from(grants.error()));
    for (const GrantRecord& grant : *grants)
        if (realPath(grant.path) == real) return grant.rootID;

    auto bookmark = RootAccess::bookmark(url);
    if (!bookmark) return std::unexpected(ServiceError{bookmark.error()});
    const QString rootID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    auto position = m_store->nextGrantPosition();
    if (!position) return std::unexpected(ServiceError::from(position.error()));
    const GrantRecord grant{rootID, *bookmark, url, *position, now()};
    if (auto saved = m_store->save(grant); !saved)
        return std::unexpected(ServiceError::from(saved.error()));
    if (auto opened = open(rootID, url, {}); !opened) return std::unexpected(opened.error());
    if (auto rewalked = rewalkRoots(real, rootID); !rewalked)
        return std::unexpected(rewalked.error());
    return rootID;
}

IndexService::Result<void> IndexService::removeRootNow(const QString& rootID)
{
    if (auto ready = requireStore(); !ready) return ready;
    auto grants = m_store->grants();
    if (!grants) return std::unexpected(ServiceError::from(grants.error()));
    std::optional<QString> path;
    if (const auto open = m_live.find(rootID); open != m_live.end()) {
        path = open->second.context.url;
    } else {
        for (const GrantRecord& grant : *grants)
            if (grant.rootID == rootID) path = realPath(grant.path);
    }
    close(rootID, false, std::nullopt);
    m_unavailable.remove(rootID);
    if (auto removed = m_store->removeRoot(rootID); !removed)
        return std::unexpected(ServiceError::from(removed.error()));
    announce(rootID);
    if (path) return rewalkRoots(*path, rootID);
    return {};
}

IndexService::Result<void> IndexService::rewalkRoots(const QString& containing,
                                                     const QString& except)
{
    std::vector<QString> ids;
    for (const auto& [id, live] : m_live) ids.push_back(id);
    for (const QString& id : ids) {
        if (id == except) continue;
        const auto open = m_live.find(id);
        if (open == m_live.end()) continue;
        const RootContext& context = open->second.context;
        if (context.url == containing) continue;
        const bool inside = containing.startsWith(context.url + u'/');
        const bool settingsThere = context.configFile && *context.configFile == containing;
        if (!inside && !settingsThere) continue;
        if (auto walked = fullWalk(id, false); !walked) return std::unexpected(walked.error());
        if (auto saved = saveState(id, RootWatcher::currentEventID()); !saved) return saved;
    }
    return {};
}

IndexService::Result<bool> IndexService::retryUnavailableNow()
{
    if (auto ready = requireStore(); !ready) return std::unexpected(ready.error());
    auto grants = m_store->grants();
    if (!grants) return std::unexpected(ServiceError::from(grants.error()));
    bool opened = false;
    for (const GrantRecord& grant : *grants) {
        if (!m_unavailable.contains(grant.rootID) || m_live.contains(grant.rootID)) continue;
        const std::optional<QString> url = resolve(grant);
        if (!url) continue;
        Result<void> result = open(grant.rootID, *url, {});
        if (result) result = rewalkRoots(realPath(*url), grant.rootID);
        if (!result) {
            m_unavailable.insert(grant.rootID, result.error().description);
            continue;
        }
        announce(grant.rootID);
        opened = true;
    }
    return opened;
}

std::optional<QString> IndexService::resolve(const GrantRecord& grant)
{
    auto resolved = RootAccess::resolve(grant.bookmark);
    if (!resolved) {
        m_unavailable.insert(grant.rootID,
                             u"unresolvable(\"%1\")"_s.arg(resolved.error().description));
        return std::nullopt;
    }
    GrantRecord current = grant;
    current.path = resolved->path;
    if (resolved->refreshed) current.bookmark = *resolved->refreshed;
    if (current != grant) {
        if (auto saved = m_store->save(current); !saved) {
            m_unavailable.insert(grant.rootID, saved.error().description());
            return std::nullopt;
        }
    }
    m_unavailable.remove(grant.rootID);
    return resolved->path;
}

// There is no event history to replay after a restart, so every opening walks the folder:
// only files whose facts changed are read again when the saved state still holds, every file
// is re-parsed when the saved state no longer fits. The watcher starts before the walk, so a
// change made while the walk runs is handled after it instead of being missed.
IndexService::Result<void> IndexService::open(const QString& rootID, const QString& url,
                                              const Trace& trace)
{
    if (auto ready = requireStore(); !ready) return ready;
    QElapsedTimer timer;
    timer.start();
    const qint64 changesBefore = storeChanges();
    auto access = std::make_unique<HeldAccess>(url);
    RootContext context = RootContext::load(rootID, url, otherRoots(rootID), m_configDirectory);
    const QString name = QFileInfo(context.url).fileName();
    Live& live = m_live[rootID];
    live.context = context;
    live.access = std::move(access);

    auto state = m_store->rootState(rootID);
    if (!state) return std::unexpected(ServiceError::from(state.error()));
    const std::optional<QString> device = RootWatcher::deviceUUID(context.url);
    if (trace) trace(u"  %1: config and state read in %2"_s.arg(name, traceSeconds(timer)));
    timer.restart();

    std::optional<QString> reason;
    if (!*state)
        reason = u"no saved state"_s;
    else if ((*state)->deviceUUID != device)
        reason = u"another volume"_s;
    else if ((*state)->configHash != std::optional<QByteArray>(context.walkKey()))
        reason = u"config or nested roots changed"_s;
    else if (!(*state)->eventID || *(*state)->eventID <= 0)
        reason = u"no saved event"_s;

    if (m_watching) startWatching(rootID);
    const quint64 eventID = RootWatcher::currentEventID();
    // A walk of a new folder writes all of it: its commits leave the log to grow rather than
    // copy it into the database (and wait for the disk) every few megabytes on the way, and
    // it is copied once, after the announcement.
    (void)m_store->db().holdCheckpoints(true);
    std::optional<QStringList> written;
    Result<qint64> walked = reason ? fullWalk(rootID, state->has_value())
                                   : fullWalk(rootID, false, /*announcing=*/false, &written);
    Result<void> done;
    if (!walked) {
        done = std::unexpected(walked.error());
    } else {
        // A walk over saved state announces only what it found changed.
        if (!reason && *walked > 0) announce(rootID);
        done = saveState(rootID, eventID);
        // A walk over saved state wrote file and item rows only for the files it names
        // (folder and project rows are counted apart): the kept rows read those again, and the
        // next snapshot shares every other file's with the one before instead of reading every
        // row again beside the ones it replaces.
        if (done && written) touched(rootID, *written, changesBefore);
    }
    (void)m_store->db().holdCheckpoints(false);
    checkpointSoon();
    if (!done) {
        if (const auto open = m_live.find(rootID); open != m_live.end()) {
            if (open->second.watcher) open->second.watcher->stop();
            open->second.watcher.reset();
        }
        return done;
    }
    if (trace) {
        trace(reason ? u"  %1: walked (%2) in %3"_s.arg(name, *reason, traceSeconds(timer))
                     : u"  %1: saved state kept, walked for changes in %2"_s.arg(
                           name, traceSeconds(timer)));
    }
    return {};
}

void IndexService::startWatching(const QString& rootID)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) return;
    Live& live = open->second;
    live.watcher = std::make_unique<RootWatcher>(live.context, m_settings.globalIgnores,
                                                 std::nullopt, m_latency);
    // Each batch is taken on the service's thread as soon as it is queued. The watcher's thread
    // ends before the watcher goes (close stops it), so `this` stays valid there.
    live.watcher->setDelivered([this, rootID] {
        QMetaObject::invokeMethod(
            this, [this, rootID] { drain(rootID); }, Qt::QueuedConnection);
    });
    live.watcher->start();
}

void IndexService::drain(const QString& rootID)
{
    for (;;) {
        const auto open = m_live.find(rootID);
        if (open == m_live.end() || !open->second.watcher) return;
        std::optional<RootWatcher::Batch> batch =
            open->second.watcher->next(std::chrono::milliseconds(0));
        if (!batch) return;
        handle(std::move(*batch), rootID);
    }
}

void IndexService::close(const QString& rootID, bool saving, std::optional<quint64> eventID)
{
    auto node = m_live.extract(rootID);
    m_repairs.erase(rootID);
    m_problems.remove(rootID);
    if (node.empty()) return;
    Live& live = node.mapped();
    if (live.watcher) live.watcher->stop();
    // A folder whose walk was cut keeps the position saved before it, so its next opening
    // walks it again in full.
    if (saving && eventID && m_store && !live.walkCut) {
        const RootContext& context = live.context;
        const RootStateRecord state{rootID,
                                    qint64(*eventID),
                                    RootWatcher::deviceUUID(context.url),
                                    context.walkKey(),
                                    context.config.problems,
                                    now()};
        (void)m_store->save(state);
    }
    if (live.access) live.access->stop();
}

}  // namespace quorlen
