#pragma once

#include "FolderWatcher.h"
#include "Scan/RootContext.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

// The file-system events of one open watched folder, as batches of absolute paths for the
// change handling. Watches every folder the folder's own ignores and the global ignores leave
// in, except nested watched folders; the .git folders (their logs, and the git folders of
// submodules under "modules") are watched even though the default ignores hide them, since
// changes there mean git facts to read again.
class RootWatcher {
public:
    using Batch = FolderWatcher::Batch;

    // `globalIgnores` are the index settings' global ignores. The app's latency is 0.3 s.
    RootWatcher(const RootContext& root, const QStringList& globalIgnores,
                std::optional<quint64> since, double latency = 0.3);

    const QString& path() const { return m_watcher->path(); }
    // Watches by the folder's and the global ignores as they are now.
    void setRules(const RootContext& root, const QStringList& globalIgnores);
    bool start() { return m_watcher->start(); }
    void flush() { m_watcher->flush(); }
    void stop() { m_watcher->stop(); }
    std::optional<Batch> next(std::chrono::milliseconds timeout)
    {
        return m_watcher->next(timeout);
    }
    bool finished() const { return m_watcher->finished(); }
    // Called on the watcher's thread after each batch it queues; set it before start().
    void setDelivered(std::function<void()> delivered)
    {
        m_watcher->setDelivered(std::move(delivered));
    }
    // The writer names the paths it writes, so their events come back as own paths.
    void noteOwnWrites(const QStringList& paths) { m_watcher->noteOwnWrites(paths); }

    static quint64 currentEventID() { return FolderWatcher::currentEventID(); }
    static std::optional<QString> deviceUUID(const QString& path)
    {
        return FolderWatcher::deviceUUID(path);
    }

private:
    std::unique_ptr<FolderWatcher> m_watcher;
};

}  // namespace quorlen
