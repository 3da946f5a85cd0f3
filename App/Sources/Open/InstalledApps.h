#pragma once

#include "Open/DesktopEntry.h"
#include "Open/Editor.h"
#include "Open/XdgApps.h"
#include "Open/XdgDirs.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QFileSystemWatcher;

namespace quorlen {

// Which editors are installed, and the installed applications themselves, kept for the whole
// process and refreshed in the background. Until the first refresh has finished an editor is
// looked up directly; afterwards answers come from the cache, which follows changes of the
// applications folders (there are no launch notifications to follow here).
//
// The disk is never read on the caller's thread: answers the cache cannot give at once come as
// futures, finished on a pool thread (continue them with `.then(context, …)`), and only the
// blocking forms, meant for pool threads, read where they are called. `url`, `apps`, `load`,
// `latest`, `refresh` and the blocking forms may be called from any thread; `watch` on the
// interface thread.
class InstalledApps final : public QObject {
    Q_OBJECT

public:
    // How the applications are read; tests count and hold the reads.
    struct Reads {
        std::function<XdgApps(const XdgDirs&)> all = &XdgApps::read;
        std::function<std::optional<DesktopEntry>(const XdgDirs&, const QStringList&)> find =
            &XdgApps::find;
        std::function<std::optional<DesktopEntry>(const QString&)> load = [](const QString& path) {
            return XdgApps::load(path);
        };
    };

    explicit InstalledApps(XdgDirs dirs, QObject* parent = nullptr);
    InstalledApps(XdgDirs dirs, Reads reads, QObject* parent = nullptr);
    ~InstalledApps() override;

    // The folders of the user's session.
    static XdgDirs sessionDirs();

    // The entry file of the editor's installed app, or none: at once from the cache; before
    // the first refresh has finished, from a direct lookup made on a pool thread.
    QFuture<std::optional<QUrl>> url(Editor editor);
    // The same answer on the calling thread, which it may block on the disk: pool threads only.
    std::optional<QUrl> urlBlocking(Editor editor);
    // The installed applications: at once when a refresh has finished, otherwise once the
    // running (or a new) refresh has. Keep the pointer while using the entries it holds.
    QFuture<std::shared_ptr<const XdgApps>> apps();
    // The installed applications as last read, or null before the first refresh finished;
    // never reads.
    std::shared_ptr<const XdgApps> latest() const;
    // One entry file, read on a pool thread; none when missing, unreadable or broken.
    QFuture<std::optional<DesktopEntry>> load(const QUrl& file);

    // Starts a background refresh, or marks one to follow the one running.
    void refresh();
    // First refresh and the watch of the applications folders; once.
    void watch();

    const XdgDirs& dirs() const { return m_dirs; }
    // How long changes of the folders are gathered before they start a refresh.
    void setSettleTime(std::chrono::milliseconds time) { m_settle.setInterval(time); }
    // Blocks until no refresh runs (for tests and teardown).
    void waitForRefreshes();

signals:
    // A refresh finished and replaced the cache (emitted from the refresh's thread).
    void refreshed();

private:
    std::optional<QUrl> lookUp(Editor editor) const;
    void refreshWork();
    // Adds the folders to watch that exist now.
    void watchFolders();

    const XdgDirs m_dirs;
    const Reads m_reads;
    mutable std::mutex m_lock;  // guards the fields below; never held while reading files
    std::optional<QHash<Editor, QUrl>> m_known;
    std::shared_ptr<const XdgApps> m_apps;
    bool m_looking = false;
    bool m_again = false;
    // Who waits for the first refresh's apps.
    std::vector<std::function<void(std::shared_ptr<const XdgApps>)>> m_waiting;

    bool m_watching = false;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_settle;
    QThreadPool m_pool;     // the refreshes, one at a time
    QThreadPool m_lookups;  // single lookups and entry files, which never wait for a refresh
};

}  // namespace quorlen
