// Folder change handling: watcher batches, written files, settings-file changes, full walks,
// saved state, and the repair of a folder whose changes could not be handled.
#include "Scan/RootScanner.h"
#include "Service/IndexService.h"
#include "Service/RepairBackoff.h"
#include "Store/IndexLog.h"

#include <QRegularExpression>

#include <array>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Folders whose build output a relative path lies in: the folder above a "public" or "_site".
void addBuiltFolders(const QString& path, QSet<QString>& folders)
{
    static const std::array<QString, 2> outputs{u"public"_s, u"_site"_s};
    for (const QString& name : outputs) {
        const QString inner = u'/' + name + u'/';
        const QString last = u'/' + name;
        if (path == name || path.startsWith(name + u'/'))
            folders.insert(QString());
        else if (const qsizetype at = path.indexOf(inner); at >= 0)
            folders.insert(path.left(at));
        else if (path.endsWith(last))
            folders.insert(path.left(path.lastIndexOf(last)));
    }
}

// A failure's own short words for the user: without the statement that was running and the
// database's error number.
QString shortError(const QString& description)
{
    QString text = description.section(u" - while executing `"_s, 0, 0);
    static const QRegularExpression number(u"^SQLite error \\d+: "_s);
    text.remove(number);
    return text;
}

// About what fills SQLite's own bound on the log between copies.
constexpr qint64 rowsBetweenCheckpoints = 2000;
// How long a copy that is due waits for a snapshot to be asked for before it is made anyway.
constexpr std::chrono::milliseconds checkpointRest{2000};

}  // namespace

QStringList IndexService::relativePaths(const QSet<QString>& paths, const QString& rootID) const
{
    QStringList relative;
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) return {QString()};
    const QString& url = open->second.context.url;
    for (const QString& path : paths) {
        if (path == url) return {QString()};
        if (path.startsWith(url + u'/')) relative.append(path.mid(url.size() + 1));
    }
    return relative;
}

RootScanner IndexService::scanner()
{
    RootScanner scanner(*m_store, m_settings, &m_progress, *m_clock);
    scanner.stopWhen([this] { return stopRequested(); });
    return scanner;
}

void IndexService::handle(RootWatcher::Batch batch, const QString& rootID)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end() || !m_store) return;
    const RootContext context = open->second.context;

    QSet<QString> built;
    const QString prefix = context.url + u'/';
    for (const QString& path : std::as_const(batch.paths)) {
        if (context.configFile && path == *context.configFile)
            addBuiltFolders(u".quorlen.toml"_s, built);
        else if (path == context.url)
            addBuiltFolders(QString(), built);
        else if (path.startsWith(prefix))
            addBuiltFolders(path.mid(prefix.size()), built);
    }
    if (!built.isEmpty()) {
        QSet<RootPath> folders;
        for (const QString& folder : std::as_const(built)) folders.insert(RootPath{rootID, folder});
        announceBuilt(std::move(folders));
    }

    // The batch's commits leave the log to grow; once the batch is announced, the log is
    // copied into the database in one go when the batch (or those since the last copy) wrote
    // enough for it to matter, so no commit on the way to the announcement waits for that.
    (void)m_store->db().holdCheckpoints(true);
    auto handled = handleSteps(batch, rootID);
    (void)m_store->db().holdCheckpoints(false);
    if (!handled) failed(rootID, context, handled.error().description);
    checkpointSoon();
}

std::optional<qint64> IndexService::checkpointDue()
{
    if (!m_store) return std::nullopt;
    const qint64 changes = storeChanges();
    if (changes < m_checkpointedChanges) m_checkpointedChanges = 0;  // a store opened since
    if (changes - m_checkpointedChanges < rowsBetweenCheckpoints) return std::nullopt;
    return changes;
}

void IndexService::checkpointSoon()
{
    if (m_checkpointWaits || !checkpointDue()) return;
    m_checkpointWaits = true;
    after(checkpointRest, [this] {
        m_checkpointWaits = false;
        checkpointWhenGrown();
    });
}

void IndexService::checkpointWhenGrown()
{
    if (const std::optional<qint64> changes = checkpointDue()) {
        (void)m_store->db().checkpoint();
        m_checkpointedChanges = *changes;
    }
}

IndexService::Result<void> IndexService::handleSteps(RootWatcher::Batch& batch,
                                                     const QString& rootID)
{
    const qint64 changesBefore = storeChanges();
    const QString settingsFile = m_live.at(rootID).context.absolute(u".quorlen.toml");
    const bool settingsChanged = batch.paths.remove(settingsFile);
    bool whole = batch.needsFullScan || settingsChanged;
    qint64 changed = 0;
    bool walked = false;
    if (batch.needsFullScan) {
        if (auto walk = fullWalk(rootID, false); !walk) return std::unexpected(walk.error());
        walked = true;
    } else if (settingsChanged) {
        auto outcome = rootConfigChanged(rootID);
        if (!outcome) return std::unexpected(outcome.error());
        walked = *outcome == ConfigChange::walked;
        if (*outcome == ConfigChange::ignores) changed = 1;
    }

    if (!walked) {
        const auto open = m_live.find(rootID);
        if (!batch.paths.isEmpty() && open != m_live.end()) {
            auto report = scanner().apply(batch.paths, open->second.context);
            if (!report) return std::unexpected(ServiceError::from(report.error()));
            if (report->walkRequest) {
                whole = true;
                auto walk = fullWalk(rootID, report->walkRequest->reparse);
                if (!walk) return std::unexpected(walk.error());
                changed = 1;
            } else {
                // Projects are decided from the folder rows and git alone: a batch that left
                // both as they were (most often, files edited in place) leaves them standing.
                if (report->foldersChanged || !report->gitChanged.isEmpty()) {
                    if (auto refreshed = refreshProjects(rootID, report->gitChanged); !refreshed)
                        return refreshed;
                }
                changed += report->changedFiles + report->gitChanged.size();
            }
        }
    }
    if (batch.lastEventID != 0) {
        if (auto saved = saveState(rootID, batch.lastEventID); !saved) return saved;
    }
    touched(rootID, whole ? QStringList{QString()} : relativePaths(batch.paths, rootID),
            changesBefore);
    // After a full walk the folder is announced again: the walk announced it before its
    // projects and state were settled by the rest of the batch.
    if (walked || changed > 0) announce(rootID);
    return {};
}

IndexService::Result<IndexService::ConfigChange> IndexService::rootConfigChanged(
    const QString& rootID)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) return ConfigChange::unchanged;
    const RootContext old = open->second.context;
    RootContext fresh = RootContext::load(rootID, old.url, otherRoots(rootID), m_configDirectory);
    if (fresh.configHash == old.configHash && fresh.nested == old.nested)
        return ConfigChange::unchanged;
    if (formats(old.config) == formats(fresh.config) && fresh.nested == old.nested) {
        m_live.at(rootID).context = fresh;
        rewatch(rootID, old);
        if (auto updated = scanner().updateIgnores(old, fresh); !updated)
            return std::unexpected(ServiceError::from(updated.error()));
        if (auto refreshed = refreshProjects(rootID, QSet<QString>()); !refreshed)
            return std::unexpected(refreshed.error());
        return ConfigChange::ignores;
    }
    if (auto walk = fullWalk(rootID, true); !walk) return std::unexpected(walk.error());
    return ConfigChange::walked;
}

IndexService::Result<qint64> IndexService::fullWalk(const QString& rootID, bool reparse,
                                                    bool announcing,
                                                    std::optional<QStringList>* files)
{
    if (files) files->reset();
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) return 0;
    const RootContext old = open->second.context;
    open->second.context =
        RootContext::load(rootID, open->second.context.url, otherRoots(rootID), m_configDirectory);
    const RootContext context = open->second.context;
    rewatch(rootID, old);
    auto report = scanner().walk(context, QString(), reparse);
    // The walk read every file row of the folder; later changes touch few of them, so the
    // connection lets go of the pages it cached (read again when next needed). Failing to
    // changes nothing.
    (void)m_store->db().writeWithoutTransaction(
        [](Database& db) { return db.execute(u"PRAGMA shrink_memory"_s); });
    if (!report) return std::unexpected(ServiceError::from(report.error()));
    if (files && !report->stopped) *files = std::move(report->files);
    if (report->stopped) {
        // The service is stopping: the rest waits for the folder's next opening.
        open->second.walkCut = true;
        return report->changedFiles;
    }
    if (auto refreshed = refreshProjects(rootID, std::nullopt); !refreshed)
        return std::unexpected(refreshed.error());
    if (announcing) announce(rootID);
    return report->changedFiles;
}

void IndexService::rewatch(const QString& rootID, const RootContext& before)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end() || !open->second.watcher) return;
    const RootContext& now = open->second.context;
    if (now.config.ignore == before.config.ignore && now.nested == before.nested) return;
    open->second.watcher->setRules(now, m_settings.globalIgnores);
}

IndexService::Result<void> IndexService::saveState(const QString& rootID, quint64 eventID)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end() || open->second.walkCut) return {};
    const RootContext& context = open->second.context;
    const RootStateRecord state{rootID,
                                qint64(eventID),
                                RootWatcher::deviceUUID(context.url),
                                context.walkKey(),
                                context.config.problems,
                                now()};
    if (auto saved = m_store->saveRederivable(state); !saved)
        return std::unexpected(ServiceError::from(saved.error()));
    return {};
}

void IndexService::reindex(const std::vector<RootPath>& files)
{
    std::map<QString, QStringList> byRoot;
    for (const RootPath& file : files) byRoot[file.root].append(file.path);
    for (const auto& [rootID, paths] : byRoot) {
        const auto open = m_live.find(rootID);
        if (open == m_live.end()) continue;
        RootWatcher::Batch batch;
        for (const QString& path : paths) batch.paths.insert(open->second.context.absolute(path));
        handle(std::move(batch), rootID);
    }
}

std::vector<std::vector<std::optional<QString>>> IndexService::formats(const RootConfig& config)
{
    std::vector<std::vector<std::optional<QString>>> key;
    for (const RootConfig::TaskEntry& entry : config.taskEntries)
        key.push_back({entry.glob, entry.shape, entry.kind, entry.pattern});
    return key;
}

// Handling a batch failed: the rest of it is dropped and the folder's saved state reset, so a
// later opening walks it in full. A walk is scheduled as well, so the index is repaired now
// rather than at the next launch; a folder whose repairs keep failing gets a problem text.
void IndexService::failed(const QString& rootID, const RootContext& context,
                          const QString& description)
{
    qCWarning(lcIndex) << "changes of folder" << rootID << "not indexed:" << description;
    const RootStateRecord reset{
        rootID, std::nullopt, std::nullopt, std::nullopt, context.config.problems, std::nullopt};
    (void)m_store->save(reset);

    Repair& repair = m_repairs[rootID];
    if (repair.scheduled) return;  // the walk already waiting covers this batch too
    ++repair.failures;
    if (repair.failures >= RepairBackoff::problemAfter) {
        const QString problem =
            u"Changes in this folder could not be saved to the index (%1). Quorlen keeps trying."_s
                .arg(shortError(description));
        const bool isNew = !m_problems.contains(rootID);
        m_problems.insert(rootID, problem);
        if (isNew) announce(rootID);
    }
    repair.scheduled = true;
    repair.ticket = ++m_nextTicket;
    const quint64 ticket = repair.ticket;
    after(RepairBackoff::delay(repair.failures),
          [this, rootID, ticket] { this->repair(rootID, ticket); });
}

void IndexService::repair(const QString& rootID, quint64 ticket)
{
    const auto pending = m_repairs.find(rootID);
    if (pending == m_repairs.end() || !pending->second.scheduled ||
        pending->second.ticket != ticket)
        return;
    pending->second.scheduled = false;
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) {
        m_repairs.erase(pending);
        return;
    }
    const RootContext context = open->second.context;
    const quint64 eventID = RootWatcher::currentEventID();
    Result<void> done;
    if (auto walk = fullWalk(rootID, false); !walk)
        done = std::unexpected(walk.error());
    else
        done = saveState(rootID, eventID);
    if (!done) {
        failed(rootID, context, done.error().description);
        return;
    }
    repaired(rootID);
}

void IndexService::repaired(const QString& rootID)
{
    m_repairs.erase(rootID);
    if (m_problems.remove(rootID) > 0) announce(rootID);
}

}  // namespace quorlen
