// Starting, stopping, rebuilding, new index settings and changelogs read again.
#include "Assembly/SnapshotBasis.h"
#include "Parsers/TaskFormat.h"
#include "Scan/FileStat.h"
#include "Service/IndexService.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// The longest a start waits for the work its first snapshot left to the pool.
constexpr std::chrono::milliseconds besideWaitLimit{2000};

}  // namespace

QString IndexService::traceSeconds(const QElapsedTimer& timer)
{
    return QString::asprintf("%.3f s", double(timer.nsecsElapsed()) / 1e9);
}

// One run of start: the folders still to open. Each opening is its own turn on the executor,
// so other calls are served between folders (and during the hold).
struct IndexService::StartRun {
    std::shared_ptr<QPromise<Result<void>>> promise;
    std::vector<std::pair<QString, QString>> folders;  // root id, resolved path
    size_t next = 0;
    std::chrono::milliseconds hold{0};
    Trace trace;
    // The stops asked for before the start was: a later one ends the run.
    quint64 stops = 0;
};

QFuture<IndexService::Result<void>> IndexService::start(std::chrono::milliseconds hold, Trace trace)
{
    auto promise = std::make_shared<QPromise<Result<void>>>();
    QFuture<Result<void>> future = promise->future();
    promise->start();
    const quint64 stops = m_stopsAsked.load();
    post([this, promise, hold, trace, stops] { beginStart(promise, hold, trace, stops); });
    return future;
}

void IndexService::beginStart(std::shared_ptr<QPromise<Result<void>>> promise,
                              std::chrono::milliseconds hold, Trace trace, quint64 stops)
{
    auto fail = [&promise](ServiceError error) {
        promise->addResult(std::unexpected(std::move(error)));
        promise->finish();
    };
    if (!m_store) return fail(m_storeError);
    if (m_stopsAsked.load() != stops) {
        // Stopped since it was asked for: no folder is opened, and nothing is waited for.
        promise->addResult(Result<void>());
        promise->finish();
        return;
    }
    // A launch hands out its first snapshot, built in full, before it starts. The caches that
    // snapshot left to the pool pass through far more memory than they keep, and the walk's
    // reads beside them would add to that height: the walk waits for them first. The wait is
    // bounded, so that a pool kept busy by other work delays a start but never holds it.
    if (m_snapshotBasis && m_snapshotBasis->snapshot && m_snapshotBasis->keptInFull)
        (void)m_snapshotBasis->snapshot->awaitBeside(besideWaitLimit);
    auto grants = m_store->grants();
    if (!grants) return fail(ServiceError::from(grants.error()));
    auto run = std::make_shared<StartRun>();
    run->promise = std::move(promise);
    run->hold = hold;
    run->trace = std::move(trace);
    run->stops = stops;
    for (const GrantRecord& grant : *grants) {
        if (m_live.contains(grant.rootID)) continue;
        if (std::optional<QString> url = resolve(grant))
            run->folders.emplace_back(grant.rootID, *url);
    }
    if (run->trace) {
        auto again = m_store->grants();
        if (!again) {
            run->promise->addResult(std::unexpected(ServiceError::from(again.error())));
            run->promise->finish();
            return;
        }
        run->trace(u"grants resolved: %1 of %2"_s.arg(run->folders.size()).arg(again->size()));
    }
    startNext(std::move(run));
}

void IndexService::startNext(std::shared_ptr<StartRun> run)
{
    if (m_stopsAsked.load() != run->stops) {
        // Stopped since: the folders not opened yet stay closed.
        m_progress.setOpening(std::nullopt);
        run->promise->addResult(Result<void>());
        run->promise->finish();
        return;
    }
    if (run->next >= run->folders.size()) {
        finishStart(std::move(run));
        return;
    }
    const int count = int(run->folders.size());
    m_progress.setOpening(ScanProgress::Opening{
        QFileInfo(run->folders[run->next].second).fileName(), int(run->next) + 1, count});
    if (run->hold > std::chrono::milliseconds(0))
        after(run->hold / count, [this, run] { openForStart(run); });
    else
        post([this, run] { openForStart(run); });
}

void IndexService::openForStart(std::shared_ptr<StartRun> run)
{
    QElapsedTimer timer;
    timer.start();
    const auto& [rootID, url] = run->folders[run->next];
    if (!m_live.contains(rootID)) {
        if (auto opened = open(rootID, url, run->trace); !opened)
            m_unavailable.insert(rootID, opened.error().description);
    }
    if (run->trace) {
        auto files = m_store->files(rootID);
        const qsizetype count = files ? qsizetype(files->size()) : 0;
        run->trace(u"opened %1: %2 files in %3"_s.arg(QFileInfo(url).fileName())
                       .arg(count)
                       .arg(traceSeconds(timer)));
    }
    ++run->next;
    startNext(std::move(run));
}

void IndexService::finishStart(std::shared_ptr<StartRun> run)
{
    QElapsedTimer timer;
    timer.start();
    (void)reparseChangelogs();
    if (run->trace) run->trace(u"changelogs read again in %1"_s.arg(traceSeconds(timer)));
    timer.restart();
    (void)writer().recover();
    if (run->trace) run->trace(u"interrupted writes recovered in %1"_s.arg(traceSeconds(timer)));
    m_progress.setOpening(std::nullopt);
    run->promise->addResult(Result<void>());
    run->promise->finish();
}

void IndexService::stopNow()
{
    std::vector<QString> ids;
    for (const auto& [id, live] : m_live) ids.push_back(id);
    for (const QString& id : ids) {
        const auto open = m_live.find(id);
        if (open == m_live.end()) continue;
        const quint64 eventID = RootWatcher::currentEventID();
        // The watcher delivers what was pending as it stops; hand it all to the change
        // handling first.
        if (open->second.watcher) {
            open->second.watcher->stop();
            drain(id);
        }
        close(id, true, eventID);
    }
    // A copy of the log still due is made now, as a stopped service has no snapshot to wait for.
    checkpointWhenGrown();
}

QFuture<IndexService::Result<void>> IndexService::rebuild()
{
    auto promise = std::make_shared<QPromise<Result<void>>>();
    QFuture<Result<void>> future = promise->future();
    promise->start();
    const quint64 stops = m_stopsAsked.load();
    post([this, promise, stops] {
        stopNow();
        Result<void> cleared = requireStore();
        if (cleared) {
            if (auto done = m_store->clearCache(); !done)
                cleared = std::unexpected(ServiceError::from(done.error()));
        }
        if (!cleared) {
            promise->addResult(cleared);
            promise->finish();
            return;
        }
        beginStart(promise, std::chrono::milliseconds(0), {}, stops);
    });
    return future;
}

IndexService::Result<void> IndexService::updateNow(const IndexSettings& settings)
{
    const IndexSettings old = m_settings;
    const bool ignores = old.globalIgnores != settings.globalIgnores ||
                         old.honourGitignore != settings.honourGitignore;
    const bool changelogs = old.changelogProjects != settings.changelogProjects;
    const bool ownership = old.ownership != settings.ownership;
    const bool taskFiles =
        old.referenceFile.compare(settings.referenceFile, Qt::CaseInsensitive) != 0 ||
        old.wellKnownOff != settings.wellKnownOff;
    const bool sites = old.micrositesAreProjects != settings.micrositesAreProjects ||
                       (settings.micrositesAreProjects && old.notSites != settings.notSites);
    const bool draftFields = old.draftNoteFields != settings.draftNoteFields;
    const bool folderNames = old.folderNames != settings.folderNames;
    // The stale age changes project health like ownership does: announce it the same way.
    const bool staleness = old.staleDays != settings.staleDays;

    m_settings = settings;
    if (ownership || draftFields || folderNames || staleness) announce(QString());

    std::vector<QString> ids;
    for (const auto& [id, live] : m_live) ids.push_back(id);  // ascending: the map's order
    if (ignores || taskFiles) {
        for (const QString& id : ids) {
            const auto open = m_live.find(id);
            if (open == m_live.end()) continue;
            open->second.context =
                RootContext::load(id, open->second.context.url, otherRoots(id), m_configDirectory);
            const RootContext context = open->second.context;
            if (open->second.watcher && old.globalIgnores != settings.globalIgnores)
                open->second.watcher->setRules(context, settings.globalIgnores);
            auto walked = scanner().walk(context, QString(), taskFiles);
            if (!walked) return std::unexpected(ServiceError::from(walked.error()));
            if (walked->stopped) {
                open->second.walkCut = true;
                return {};
            }
            if (auto refreshed = refreshProjects(id, std::nullopt); !refreshed) return refreshed;
            announce(id);
        }
        return {};
    }
    if (sites) {
        for (const QString& id : ids) {
            if (!m_live.contains(id)) continue;
            if (auto refreshed = refreshProjects(id, QSet<QString>()); !refreshed) return refreshed;
            announce(id);
        }
    }
    if (changelogs) return reparseChangelogs();
    return {};
}

IndexService::Result<void> IndexService::reparseChangelogs()
{
    if (auto ready = requireStore(); !ready) return ready;
    std::vector<QString> ids;
    for (const auto& [id, live] : m_live) ids.push_back(id);
    for (const QString& id : ids) {
        const auto open = m_live.find(id);
        if (open == m_live.end()) continue;
        const RootContext context = open->second.context;
        // The paths alone, and the rows of the few changelogs among them.
        auto paths = m_store->filePaths(id);
        if (!paths) return std::unexpected(ServiceError::from(paths.error()));
        RootScanner reader = scanner();
        bool changed = false;
        for (const QString& path : *paths) {
            if (!TaskFormat::isChangelog(path, context.config.tasks)) continue;
            const std::optional<FileStat> stat = FileStat::of(context.absolute(path));
            if (!stat) continue;
            auto record = m_store->file(id, path);
            if (!record) return std::unexpected(ServiceError::from(record.error()));
            auto processed = reader.process(path, *stat, *record, context, true);
            if (!processed) return std::unexpected(ServiceError::from(processed.error()));
            changed = changed || *processed;
        }
        if (changed) announce(id);
    }
    return {};
}

}  // namespace quorlen
