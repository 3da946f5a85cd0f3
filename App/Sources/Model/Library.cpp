// The library's state, lookups, start, refresh and stop.
#include "Model/Library.h"

#include "Exchange/AnswerDrops.h"
#include "Exchange/QuestionLog.h"
#include "Model/JSONLines.h"
#include "Model/OffThread.h"
#include "Model/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr double kWriteLogAge = 604800;  // 7 days
}  // namespace

Library::Library(LibraryPaths paths, const Clock& clock, EngineFactory makeEngine, System system,
                 QObject* parent)
    : QObject(parent),
      m_paths(std::move(paths)),
      m_clock(clock),
      m_makeEngine(std::move(makeEngine)),
      m_system(std::move(system)),
      m_launchedAt(clock.now()),
      m_pruned(QtFuture::makeReadyFuture()),
      m_folderListWritten(QtFuture::makeReadyFuture())
{
    m_sideFiles.setMaxThreadCount(1);
    m_dayChange.setSingleShot(true);
    connect(&m_dayChange, &QTimer::timeout, this,
            [this] { refresh(false, [this] { scheduleDayChange(); }); });
}

Library::~Library()
{
    // The prune, the lines still being appended and the folder list's writes end first: their
    // callers' continuations name this library, so they must be answered while it still exists.
    m_sideFiles.waitForDone();
    m_folderListWritten.waitForFinished();
}

bool Library::nothingGranted() const
{
    return m_roots.empty() && m_adding.isEmpty() && !m_catchingUp;
}

ScanProgress* Library::progress() const
{
    return m_index ? &m_index->progress() : nullptr;
}

std::optional<QUrl> Library::url(const QString& root) const
{
    for (const Root& entry : m_roots)
        if (entry.info.id == root) return entry.info.url;
    return std::nullopt;
}

QString Library::folder(const RootPath& path) const
{
    QString base;
    if (const auto found = url(path.root)) base = QDir::cleanPath(found->toLocalFile());
    if (path.path.isEmpty()) return base;
    return base + u'/' + path.path;
}

QString Library::name(const Root& root) const
{
    if (m_snapshot)
        if (const auto project = m_snapshot->project(RootPath{root.info.id, {}}))
            return project->project.name;
    if (m_system.folderName)
        if (const auto given = m_system.folderName(root.info.id)) return *given;
    return QFileInfo(QDir::cleanPath(root.info.url.toLocalFile())).fileName();
}

QUrl Library::configUrl(const QUrl& folder)
{
    QString path = folder.toLocalFile();
    if (!path.endsWith(u'/')) path += u'/';
    return QUrl::fromLocalFile(path + u".quorlen.toml"_s);
}

void Library::setProblem(std::optional<QString> problem)
{
    set(m_problem, std::move(problem), &Library::problemChanged);
}

void Library::setCatchingUp(bool value)
{
    const bool nothing = nothingGranted();
    set(m_catchingUp, value, &Library::catchingUpChanged);
    if (nothing != nothingGranted()) emit nothingGrantedChanged();
}

void Library::setAdding(QList<QUrl> adding)
{
    const bool nothing = nothingGranted();
    set(m_adding, std::move(adding), &Library::addingChanged);
    if (nothing != nothingGranted()) emit nothingGrantedChanged();
}

void Library::start(const IndexSettings& settings)
{
    // The side files are read and rewritten on their own thread; nothing here waits for it.
    m_pruned = OffThread::run(
        [paths = m_paths, now = m_clock.now()] {
            JSONLines::prune(paths.writeLog(), kWriteLogAge, now);
            JSONLines::prune(paths.questionLog(), QuestionLog::maxAge, now);
            AnswerDrops(paths.answers()).prune(now);
        },
        &m_sideFiles);

    auto engine = m_makeEngine ? m_makeEngine(m_paths.index(), settings)
                               : EngineResult(std::unexpected(u"No engine."_s));
    if (!engine) {
        setProblem(u"Couldn't open the index: "_s + engine.error());
        return;
    }
    m_index = std::move(*engine);
    // Ids announced before the engine has started wait for the listener.
    connect(m_index.get(), &IndexEngine::changed, this, &Library::changeArrived);
    connect(m_index.get(), &IndexEngine::built, this, [this](const QList<RootPath>& sites) {
        if (m_stopped) return;
        for (const RootPath& site : sites) m_builtChanges[site] += 1;
        if (!sites.isEmpty()) emit builtChangesChanged();
    });
    // Until the launch read answers, the saved folders may still be on their way: writes wait
    // for them as they do while the folders are opened. A read answered at once (as the store
    // answers a first run) never shows that phase.
    QFuture<IndexEngine::Result<IndexEngine::Launch>> read = m_index->launch();
    if (read.isFinished()) {
        launched(read.result());
        return;
    }
    setCatchingUp(true);
    read.then(this,
              [this](const IndexEngine::Result<IndexEngine::Launch>& launch) { launched(launch); });
}

void Library::launched(const IndexEngine::Result<IndexEngine::Launch>& launch)
{
    if (m_stopped || !m_index) return;
    if (!launch) {
        // The store did not open: no engine is kept.
        setProblem(u"Couldn't open the index: "_s + launch.error());
        m_index.reset();
        setCatchingUp(false);
        return;
    }
    set(m_granted, launch->granted, &Library::grantedChanged);
    setCatchingUp(launch->granted > 0);
    m_launchedAt = m_clock.now();
    scheduleDayChange();

    // The change listener: last launch's lists first when they are usable, then the start.
    const bool usable = launch->cached && launch->granted > 0;
    const auto startEngine = [this] {
        // A quit that came while the last launch's lists were read opens no folder: the start
        // would only hold the engine's stop up behind it.
        if (m_stopped) return;
        m_index->start().then(this, [this](const IndexEngine::Result<void>& started) {
            if (m_stopped) return;
            if (!started) setProblem(u"Couldn't open the index: "_s + started.error());
            m_sound = started.has_value();
            refresh(false, [this] { engineStarted(); });
        });
    };
    QMetaObject::invokeMethod(
        this,
        [this, usable, startEngine] {
            if (m_stopped) return;
            if (usable) {
                readFirstPage();
                refresh(true, startEngine);
            } else
                startEngine();
        },
        Qt::QueuedConnection);
}

void Library::engineStarted()
{
    setCatchingUp(false);
    m_listening = true;
    // A new index made over a damaged one reads the old one's folders again.
    if (!m_readAgain.isEmpty()) add(std::exchange(m_readAgain, {}), false, std::nullopt);
    drainChanges();
}

void Library::changeArrived(const QString& root)
{
    if (m_stopped) return;
    m_dirty.insert(root);
    drainChanges();
}

void Library::drainChanges()
{
    if (!m_listening || m_draining || m_stopped || m_dirty.isEmpty()) return;
    m_draining = true;
    // The snapshot is taken whole, so one refresh serves every folder announced so far.
    m_dirty.clear();
    refresh(false, [this] {
        m_draining = false;
        drainChanges();
    });
}

void Library::scheduleDayChange()
{
    if (m_stopped) return;
    const QDateTime now = m_clock.now().toLocalTime();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    m_dayChange.start(int(std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, 86'400'000)));
}

void Library::refresh(bool early, std::function<void()> done)
{
    if (!m_index) {
        if (done) done();
        return;
    }
    const quint64 generation = ++m_generation;
    m_index->snapshot(m_clock.now())
        .then(this, [this, early, generation, done](const IndexEngine::Result<Snapshot>& snapshot) {
            if (!snapshot || !*snapshot) {
                if (done) done();
                return;
            }
            // Once the app is stopping nothing shows a new snapshot: drawing one would only hold
            // the quit up behind a page built for no one.
            if (!m_stopped) arrived(freedAside(*snapshot), generation);
            if (!early) keepFolderList();
            // An index set aside meanwhile has no list of interrupted writes to read.
            if (early || !m_index) {
                if (done) done();
                return;
            }
            m_index->interruptedWrites().then(
                this, [this, generation,
                       done](const IndexEngine::Write<std::vector<InterruptedWrite>>& writes) {
                    if (generation > m_interruptedGeneration) {
                        m_interruptedGeneration = generation;
                        set(m_interrupted, writes.value_or(std::vector<InterruptedWrite>()),
                            &Library::interruptedChanged);
                    }
                    if (done) done();
                });
        });
}

void Library::publish(const Snapshot& snapshot, quint64 generation,
                      const std::vector<std::function<void()>>& warmed)
{
    if (generation <= m_publishedGeneration) return;
    // The whole index's snapshot after the launch's first page is the same refresh as it.
    const bool afterFirstPage = showsFirstPage();
    m_publishedGeneration = generation;

    std::vector<Root> roots;
    for (const RootInfo& info : snapshot->roots()) {
        const RootPath top{info.id, {}};
        const bool vault = std::find(snapshot->vaults().begin(), snapshot->vaults().end(), top) !=
                           snapshot->vaults().end();
        int projects = 0;
        for (const ProjectInfo& project : snapshot->projects())
            if (project.ref.root == info.id && (!vault || !project.ref.path.isEmpty())) ++projects;
        roots.push_back(Root{info, projects, vault});
    }
    const bool nothing = nothingGranted();
    set(m_roots, ordered(roots), &Library::rootsChanged);
    if (nothing != nothingGranted()) emit nothingGrantedChanged();
    // The snapshot this one replaces is let go of before anyone hears of the new one, and by
    // this thread only as one more holder: its tables are taken apart on a pool thread.
    m_full = snapshot;
    m_snapshot = snapshot;
    if (!warmed.empty()) ++m_warmed;
    for (const std::function<void()>& adopt : warmed)
        if (adopt) adopt();
    emit fullChanged();
    emit snapshotChanged();
    // The first page and the whole index's snapshot after it are one refresh.
    if (!afterFirstPage) {
        ++m_refreshes;
        ++m_reads;
        emit readsChanged();
    }
    emit refreshed(m_snapshot);
}

QFuture<void> Library::stop()
{
    m_stopped = true;
    m_leaving->store(true);
    m_listening = false;
    m_dirty.clear();
    m_dayChange.stop();
    if (!m_index) return QtFuture::makeReadyFuture();
    return m_index->stop();
}

QFuture<void> Library::logReceipt(const WriteReceipt& receipt)
{
    const auto entry = WriteLog::entry(
        receipt, [this](const QString& root) { return url(root); }, m_clock.now());
    if (!entry) return QtFuture::makeReadyFuture();
    // Appended off this thread after the launch's prune and every line logged before, so the
    // prune's rewrite cannot drop it and the lines keep their order.
    return OffThread::run(
        [record = entry->toJson(), path = m_paths.writeLog()] { JSONLines::append(record, path); },
        &m_sideFiles);
}

}  // namespace quorlen
