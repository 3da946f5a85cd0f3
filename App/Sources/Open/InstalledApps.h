#pragma once

#include "Open/Editor.h"
#include "Open/XdgApps.h"
#include "Open/XdgDirs.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class QFileSystemWatcher;

namespace quorlen {

// Which editors are installed, and the installed applications themselves, kept for the whole
// process and refreshed in the background. Until the first refresh has finished an editor is
// looked up directly; afterwards answers come from the cache, which follows changes of the
// applications folders (there are no launch notifications to follow here). `url` and `refresh`
// may be called from any thread; `watch` on the interface thread.
class InstalledApps final : public QObject {
    Q_OBJECT

public:
    explicit InstalledApps(XdgDirs dirs, QObject* parent = nullptr);
    ~InstalledApps() override;

    // The folders of the user's session.
    static XdgDirs sessionDirs();

    // The entry file of the editor's installed app, or none.
    std::optional<QUrl> url(Editor editor);
    // Starts a background refresh, or marks one to follow the one running.
    void refresh();
    // First refresh and the watch of the applications folders; once.
    void watch();
    // The installed applications as last read; read at once when no refresh has finished. Keep
    // the pointer while using the entries it holds.
    std::shared_ptr<const XdgApps> apps();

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
    mutable std::mutex m_lock;  // guards the three fields below; never held while reading files
    std::optional<QHash<Editor, QUrl>> m_known;
    std::shared_ptr<const XdgApps> m_apps;
    bool m_looking = false;
    bool m_again = false;

    bool m_watching = false;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_settle;
    QThreadPool m_pool;
};

}  // namespace quorlen
