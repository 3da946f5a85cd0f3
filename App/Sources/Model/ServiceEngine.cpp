/*
 * Presents an IndexService as an IndexEngine. Requests pass straight to the service; answers of
 * type Result have the service's error swapped for its description, by described() or, in
 * launch(), by a like conversion, while Write answers are handed back unaltered. In the other
 * direction the service's signals are queued to this object's thread, where the service's streams
 * are drained and re-emitted as changed and built. An engine made by open() also has a first-page
 * file; one made by the constructor alone falls back to the base class for that page.
 */
#include "Model/ServiceEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The same answer with the service's error given as its description. The conversion runs on
// whichever thread completes the call; callers continue on their own thread.
template <class T>
QFuture<IndexEngine::Result<T>> described(QFuture<IndexService::Result<T>> future)
{
    // A synchronous continuation needs no event loop or thread of its own, so it must stay as
    // light as this: it holds up whichever thread runs it.
    return future.then(QtFuture::Launch::Sync,
                       [](const IndexService::Result<T>& answer) -> IndexEngine::Result<T> {
                           if (!answer) return std::unexpected(answer.error().description);
                           // A void answer has no value to dereference, so that case must be
                           // settled at compile time; an ordinary if would not compile for it.
                           if constexpr (std::is_void_v<T>)
                               return {};
                           else
                               return *answer;
                       });
}

}  // namespace

std::unique_ptr<ServiceEngine> ServiceEngine::open(const QString& indexPath,
                                                   const IndexSettings& settings,
                                                   const Clock& clock)
{
    // The options hold a pointer to the clock, not a copy, so the clock passed in must outlive the
    // engine.
    auto engine = std::make_unique<ServiceEngine>(
        std::make_unique<IndexService>(IndexService::storeAt(indexPath, clock), settings, kLatency,
                                       true, std::nullopt, IndexService::Options{&clock, {}, {}}));
    engine->setFirstPage(indexPath, firstPagePath(indexPath));
    return engine;
}

QString ServiceEngine::firstPagePath(const QString& indexPath)
{
    // The first page sits beside the index: for /data/index.sqlite this gives
    // /data/first-page.sqlite. Two indexes in one folder would therefore share the file.
    return QFileInfo(indexPath).dir().filePath(QStringLiteral("first-page.sqlite"));
}

Library::EngineFactory ServiceEngine::factory(const Clock& clock)
{
    // The clock is captured by reference, so it must outlive both the returned factory and the
    // engines made with it.
    return
        [&clock](const QString& indexPath, const IndexSettings& settings) -> Library::EngineResult {
            return std::unique_ptr<IndexEngine>(open(indexPath, settings, clock));
        };
}

ServiceEngine::ServiceEngine(std::unique_ptr<IndexService> service, QObject* parent)
    : IndexEngine(parent), m_service(std::move(service))
{
    // The service signals each yield on its own thread; the streams are read here, in order.
    connect(m_service.get(), &IndexService::changesAvailable, this, &ServiceEngine::takeChanges,
            Qt::QueuedConnection);
    connect(m_service.get(), &IndexService::builtChangesAvailable, this, &ServiceEngine::takeBuilt,
            Qt::QueuedConnection);
}

ServiceEngine::~ServiceEngine() = default;

void ServiceEngine::takeChanges()
{
    while (const auto root = m_service->changes().next()) emit changed(*root);
}

void ServiceEngine::takeBuilt()
{
    // Reads until the stream has nothing more, so one call may take what several signals
    // announced; the calls still queued for those then find it empty and emit nothing.
    while (const auto sites = m_service->builtChanges().next()) {
        QList<RootPath> ordered(sites->begin(), sites->end());
        // Sorted so that receivers get the sites in RootPath order, whatever order the service
        // yielded them in.
        std::sort(ordered.begin(), ordered.end());
        emit built(ordered);
    }
}

QFuture<IndexEngine::Result<IndexEngine::Launch>> ServiceEngine::launch()
{
    // Both run on the service's thread in this order, so the store's opening is known by the
    // time the grants have been read.
    const QFuture<IndexService::Result<void>> opened = m_service->storeOpened();
    // The store's future is asked for first and captured by the continuation. result() would block
    // on an unfinished future, so the order of these two requests matters. A store that failed to
    // open turns the whole launch into an error, even though the grants were read.
    return m_service->launch().then(
        QtFuture::Launch::Sync, [opened](const IndexService::Launch& launch) -> Result<Launch> {
            if (const auto ready = opened.result(); !ready)
                return std::unexpected(ready.error().description);
            // The service counts in 64 bits and the engine in int, so a larger count is capped
            // before the cast: 3000000000 becomes 2147483647 rather than wrapping to a negative
            // number.
            return Launch{int(std::min<qint64>(launch.granted, std::numeric_limits<int>::max())),
                          launch.cached};
        });
}

ScanProgress& ServiceEngine::progress()
{
    return m_service->progress();
}

QFuture<IndexEngine::Result<void>> ServiceEngine::start()
{
    return described(m_service->start());
}

QFuture<IndexEngine::Result<IndexEngine::Snapshot>> ServiceEngine::snapshot(const QDateTime& now)
{
    return described(m_service->snapshot(now));
}

QFuture<IndexEngine::Result<IndexEngine::Snapshot>> ServiceEngine::firstPage(const QDateTime& now)
{
    // No first-page path means open() did not set one up; the base class then answers, and
    // keepFirstPage() makes the same choice, so reading and keeping stay in step.
    if (m_firstPage.isEmpty()) return IndexEngine::firstPage(now);
    return described(m_service->firstPage(m_firstPage, now));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::keepFirstPage(const std::vector<RootPath>& files)
{
    if (m_firstPage.isEmpty()) return IndexEngine::keepFirstPage(files);
    return described(m_service->keepFirstPage(m_indexPath, m_firstPage, files));
}

QFuture<IndexEngine::Write<std::vector<InterruptedWrite>>> ServiceEngine::interruptedWrites()
{
    // Returned without described(): a Write answer keeps its own error type, so callers can tell
    // failures apart by more than a text. The same holds for perform(), the undo calls and
    // resolveInterrupted().
    return m_service->interruptedWrites();
}

QFuture<void> ServiceEngine::stop()
{
    return m_service->stop();
}

QFuture<IndexEngine::Result<QString>> ServiceEngine::addRoot(const QUrl& folder)
{
    return described(m_service->addRoot(folder.toLocalFile()));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::removeRoot(const QString& root)
{
    return described(m_service->removeRoot(root));
}

QFuture<IndexEngine::Result<bool>> ServiceEngine::retryUnavailable()
{
    return described(m_service->retryUnavailable());
}

QFuture<IndexEngine::Result<void>> ServiceEngine::rebuild()
{
    return described(m_service->rebuild());
}

QFuture<IndexEngine::Result<void>> ServiceEngine::update(const IndexSettings& settings)
{
    return described(m_service->update(settings));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setPromoted(const RootPath& path, bool promoted)
{
    return described(m_service->setPromoted(path, promoted));
}

QFuture<IndexEngine::Result<ProjectNameState>> ServiceEngine::projectNameState(const RootPath& path)
{
    return described(m_service->projectNameState(path));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setProjectName(const RootPath& path,
                                                                 const std::optional<QString>& name)
{
    return described(m_service->setProjectName(path, name));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::forgetProjectName(const RootPath& path,
                                                                    const QString& name)
{
    return described(m_service->forgetProjectName(path, name));
}

// Takes the same type that projectNameState() answers with, so a state read before a change can be
// handed back to undo it.
QFuture<IndexEngine::Result<void>> ServiceEngine::restoreProjectName(const RootPath& path,
                                                                     const ProjectNameState& state)
{
    return described(m_service->restoreProjectName(path, state));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setBlog(const RootPath& path, bool blog)
{
    return described(m_service->setBlog(path, blog));
}

QFuture<IndexEngine::Result<QStringList>> ServiceEngine::paths(const QString& root)
{
    return described(m_service->paths(root));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setSuggestionDismissed(const RootPath& path,
                                                                         bool dismissed)
{
    return described(m_service->setSuggestionDismissed(path, dismissed));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setBlogSuggestionDismissed(const RootPath& path,
                                                                             bool dismissed)
{
    return described(m_service->setBlogSuggestionDismissed(path, dismissed));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setTestFoldersDismissed(const RootPath& path,
                                                                          bool dismissed)
{
    return described(m_service->setTestFoldersDismissed(path, dismissed));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setTagLink(const QString& tag,
                                                             const std::optional<RootPath>& project)
{
    // An empty project is passed on as such and not turned into clearTagLink(); the service sees
    // two different requests.
    return described(m_service->setTagLink(tag, project));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::clearTagLink(const QString& tag)
{
    return described(m_service->clearTagLink(tag));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setTagChoiceDismissed(const QString& tag,
                                                                        bool dismissed)
{
    return described(m_service->setTagChoiceDismissed(tag, dismissed));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::showHealthCheck(const QString& check,
                                                                  const RootPath& project)
{
    return described(m_service->showHealthCheck(check, project));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setSetupFileHidden(const QString& file,
                                                                     const RootPath& project,
                                                                     bool hidden)
{
    return described(m_service->setSetupFileHidden(file, project, hidden));
}

QFuture<IndexEngine::Write<WriteReceipt>> ServiceEngine::perform(
    const QString& title, const std::vector<FileChange>& changes)
{
    return m_service->perform(title, changes);
}

QFuture<IndexEngine::Write<std::optional<UndoableChange>>> ServiceEngine::lastUndoable()
{
    return m_service->lastUndoable();
}

QFuture<IndexEngine::Write<WriteReceipt>> ServiceEngine::undo(qint64 change)
{
    return m_service->undo(change);
}

QFuture<IndexEngine::Write<WriteReceipt>> ServiceEngine::undoLast()
{
    return m_service->undoLast();
}

// The two flags are neighbouring bools, so swapping them would still compile; keep their order in
// step with the service's.
QFuture<IndexEngine::Write<void>> ServiceEngine::resolveInterrupted(qint64 id, bool restore,
                                                                    bool overwriteLaterEdits)
{
    return m_service->resolveInterrupted(id, restore, overwriteLaterEdits);
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setSquashed(const std::vector<IndexedItem>& items,
                                                              bool squashed)
{
    return described(m_service->setSquashed(items, squashed));
}

QFuture<IndexEngine::Result<void>> ServiceEngine::setStaleSquashed(
    const std::vector<IndexedItem>& items, bool squashed)
{
    // Goes to a service call of its own, separate from setSquashed(), though both take the same
    // arguments.
    return described(m_service->setStaleSquashed(items, squashed));
}

}  // namespace quorlen
