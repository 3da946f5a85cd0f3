#include "Open/InstalledApps.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace quorlen {

InstalledApps::InstalledApps(XdgDirs dirs, QObject* parent)
    : QObject(parent), m_dirs(std::move(dirs))
{
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
    m_settle.setSingleShot(true);
    m_settle.setInterval(std::chrono::milliseconds(500));
    connect(&m_settle, &QTimer::timeout, this, &InstalledApps::refresh);
}

InstalledApps::~InstalledApps()
{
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
    if (const auto entry = XdgApps::find(m_dirs, ids)) return QUrl::fromLocalFile(entry->location);
    return std::nullopt;
}

std::optional<QUrl> InstalledApps::url(Editor editor)
{
    std::optional<QHash<Editor, QUrl>> known;
    {
        const std::lock_guard guard(m_lock);
        known = m_known;
    }
    if (known) {
        const auto it = known->constFind(editor);
        if (it == known->cend()) return std::nullopt;
        return it.value();
    }
    refresh();
    return lookUp(editor);
}

void InstalledApps::refresh()
{
    {
        const std::lock_guard guard(m_lock);
        if (m_looking) {
            m_again = true;
            return;
        }
        m_looking = true;
    }
    m_pool.start([this] { refreshWork(); });
}

void InstalledApps::refreshWork()
{
    auto apps = std::make_shared<const XdgApps>(XdgApps::read(m_dirs));
    QHash<Editor, QUrl> found;
    for (const Editor editor : allCases<Editor>())
        if (const DesktopEntry* entry = apps->first(desktopIDs(editor)))
            found.insert(editor, QUrl::fromLocalFile(entry->location));
    bool again = false;
    {
        const std::lock_guard guard(m_lock);
        m_known = std::move(found);
        m_apps = std::move(apps);
        again = m_again;
        m_looking = false;
        m_again = false;
    }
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
        while (!QFileInfo(existing).isDir() && existing.count(u'/') > 1)
            existing = QFileInfo(existing).path();
        if (QFileInfo(existing).isDir()) wanted << existing;
    }
    if (QFileInfo(m_dirs.configHome).isDir()) wanted << m_dirs.configHome;
    const QStringList watched = m_watcher->directories();
    QStringList adding;
    for (const QString& folder : wanted)
        if (!watched.contains(folder) && !adding.contains(folder)) adding << folder;
    if (!adding.isEmpty()) m_watcher->addPaths(adding);
}

std::shared_ptr<const XdgApps> InstalledApps::apps()
{
    {
        const std::lock_guard guard(m_lock);
        if (m_apps) return m_apps;
    }
    return std::make_shared<const XdgApps>(XdgApps::read(m_dirs));
}

void InstalledApps::waitForRefreshes()
{
    m_pool.waitForDone();
}

}  // namespace quorlen
