/*
 * Answers which editors and applications are installed from a cache that background refreshes
 * replace whole. `refresh` queues `refreshWork`, which reads the applications without the lock,
 * then swaps in the results and answers the waiting `apps` calls. Lookups that come before the
 * first result go to a second pool and also start a refresh, so later ones find the cache filled.
 * Once `watch` has run, folder changes restart a short timer whose end triggers the next refresh.
 */
#include "Open/InstalledApps.h"

#include "Model/Reply.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace quorlen {

InstalledApps::InstalledApps(XdgDirs dirs, QObject* parent)
    : InstalledApps(std::move(dirs), Reads{}, parent)
{
}

InstalledApps::InstalledApps(XdgDirs dirs, Reads reads, QObject* parent)
    : QObject(parent), m_dirs(std::move(dirs)), m_reads(std::move(reads))
{
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
    m_lookups.setMaxThreadCount(2);
    m_lookups.setExpiryTimeout(5000);
    // Each folder change restarts this timer, so a burst of changes, as when a package is
    // installed, leads to one refresh 500 ms after the last of them.
    m_settle.setSingleShot(true);
    m_settle.setInterval(std::chrono::milliseconds(500));
    connect(&m_settle, &QTimer::timeout, this, &InstalledApps::refresh);
}

InstalledApps::~InstalledApps()
{
    // Jobs on both pools use `this`, so they are waited for here, while the object is still whole.
    m_lookups.waitForDone();
    m_pool.waitForDone();
}

XdgDirs InstalledApps::sessionDirs()
{
    return XdgDirs::make(
        [](const char* name) -> std::optional<QString> {
            if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
            return qEnvironmentVariable(name);
        },
        QDir::homePath());
}

std::optional<QUrl> InstalledApps::lookUp(Editor editor) const
{
    const QStringList& ids = desktopIDs(editor);
    if (ids.isEmpty()) return std::nullopt;
    if (const auto entry = m_reads.find(m_dirs, ids)) return QUrl::fromLocalFile(entry->location);
    return std::nullopt;
}

std::optional<QUrl> InstalledApps::urlBlocking(Editor editor)
{
    std::optional<QHash<Editor, QUrl>> known;
    {
        const std::lock_guard guard(m_lock);
        // Copied so that the lock is free again before the disk may be read. An editor missing
        // from a filled cache counts as not installed and gets no second lookup.
        known = m_known;
    }
    if (known) {
        const auto it = known->constFind(editor);
        if (it == known->cend()) return std::nullopt;
        return it.value();
    }
    // Fills the cache for later callers; this call does its own lookup instead of waiting for the
    // full read.
    refresh();
    return lookUp(editor);
}

QFuture<std::optional<QUrl>> InstalledApps::url(Editor editor)
{
    {
        const std::lock_guard guard(m_lock);
        if (m_known) {
            const auto it = m_known->constFind(editor);
            return Reply<std::optional<QUrl>>::ready(it == m_known->cend() ? std::nullopt
                                                                           : std::optional(*it));
        }
    }
    refresh();
    Reply<std::optional<QUrl>> reply;
    m_lookups.start([this, editor, reply] { reply(lookUp(editor)); });
    return reply.future();
}

QFuture<std::shared_ptr<const XdgApps>> InstalledApps::apps()
{
    Reply<std::shared_ptr<const XdgApps>> reply;
    bool running = false;
    {
        const std::lock_guard guard(m_lock);
        if (m_apps) return Reply<std::shared_ptr<const XdgApps>>::ready(m_apps);
        // Queued under the same lock in which `refreshWork` publishes the apps and takes the
        // waiting list, so a caller either sees `m_apps` set or is on the list when it is taken.
        m_waiting.emplace_back([reply](std::shared_ptr<const XdgApps> apps) { reply(apps); });
        running = m_looking;
    }
    // The refresh running answers; none needs to follow it.
    if (!running) refresh();
    return reply.future();
}

std::shared_ptr<const XdgApps> InstalledApps::latest() const
{
    const std::lock_guard guard(m_lock);
    return m_apps;
}

QFuture<std::optional<DesktopEntry>> InstalledApps::load(const QUrl& file)
{
    Reply<std::optional<DesktopEntry>> reply;
    m_lookups.start([this, path = file.toLocalFile(), reply] { reply(m_reads.load(path)); });
    return reply.future();
}

void InstalledApps::refresh()
{
    {
        const std::lock_guard guard(m_lock);
        if (m_looking) {
            // Calls made during a run collapse into one: three of them still lead to a single
            // further refresh, which picks up changes the running one may have missed.
            m_again = true;
            return;
        }
        m_looking = true;
    }
    m_pool.start([this] { refreshWork(); });
}

void InstalledApps::refreshWork()
{
    auto apps = std::make_shared<const XdgApps>(m_reads.all(m_dirs));
    QHash<Editor, QUrl> found;
    for (const Editor editor : allCases<Editor>())
        if (const DesktopEntry* entry = apps->first(desktopIDs(editor)))
            found.insert(editor, QUrl::fromLocalFile(entry->location));
    bool again = false;
    std::vector<std::function<void(std::shared_ptr<const XdgApps>)>> waiting;
    {
        // The cache, the waiting callers and the flags change in one locked step. `m_looking` is
        // cleared here so that the `refresh` at the end starts a new run instead of just marking
        // one.
        const std::lock_guard guard(m_lock);
        m_known = std::move(found);
        m_apps = apps;
        waiting = std::exchange(m_waiting, {});
        again = m_again;
        m_looking = false;
        m_again = false;
    }
    // Called without the lock, because a continuation may come back into this object and the mutex
    // is not recursive.
    for (const auto& answer : waiting) answer(apps);
    emit refreshed();
    if (again) refresh();
}

void InstalledApps::watch()
{
    if (m_watching) return;
    m_watching = true;
    refresh();
    m_watcher = new QFileSystemWatcher(this);
    const auto changed = [this] { m_settle.start(); };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // The same timeout that refreshes also looks for folders made since, so a new applications
    // folder gets its own watch in place of relying on its parent's.
    connect(&m_settle, &QTimer::timeout, this, &InstalledApps::watchFolders);
    watchFolders();
}

void InstalledApps::watchFolders()
{
    // Each applications folder, or while it is missing the nearest folder above it, so its
    // making is seen; and the folder of the user's mimeapps.list.
    QStringList wanted;
    for (const QString& folder : m_dirs.applicationDirs()) {
        QString existing = folder;
        // Climbs to the nearest existing folder: with `/home/u/.local/share/applications` missing,
        // `/home/u/.local/share` is watched. The climb ends at a path with a single slash, such as
        // `/home`, so `/` is not reached.
        while (!QFileInfo(existing).isDir() && existing.count(u'/') > 1)
            existing = QFileInfo(existing).path();
        if (QFileInfo(existing).isDir()) wanted << existing;
    }
    if (QFileInfo(m_dirs.configHome).isDir()) wanted << m_dirs.configHome;
    const QStringList watched = m_watcher->directories();
    QStringList adding;
    // Two missing folders can climb to the same parent, so the list being built is checked as well
    // as the watched one.
    for (const QString& folder : wanted)
        if (!watched.contains(folder) && !adding.contains(folder)) adding << folder;
    if (!adding.isEmpty()) m_watcher->addPaths(adding);
}

void InstalledApps::waitForRefreshes()
{
    m_pool.waitForDone();
}

}  // namespace quorlen
