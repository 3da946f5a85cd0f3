// The first page kept beside the index: written after the folders settle, read first at launch.
#include "Assembly/SnapshotAssembly.h"
#include "Assembly/SnapshotRows.h"
#include "Service/IndexService.h"
#include "Store/FirstPageStore.h"
#include "Store/IndexLog.h"

namespace quorlen {

QFuture<IndexService::Result<std::shared_ptr<const IndexSnapshot>>> IndexService::firstPage(
    const QString& path, const QDateTime& now)
{
    return call([this, path, now]() -> Result<std::shared_ptr<const IndexSnapshot>> {
        auto store = FirstPageStore::open(path);
        if (!store) {
            // A page that cannot be read is of no use; the next one kept replaces it.
            FirstPageStore::forget(path);
            return std::shared_ptr<const IndexSnapshot>();
        }
        if (!*store) return std::shared_ptr<const IndexSnapshot>();
        // Read as the whole index is before any folder opens: no folder is open, none is
        // reported unavailable, and nothing is kept for the next snapshot.
        const std::map<QString, const RootContext*> open;
        const QHash<QString, QString> unavailable;
        SnapshotRows rows;
        const SnapshotAssembly::Input input{
            **store,
            open,
            unavailable,
            m_settings,
            [](const QString&, const std::vector<FolderRecord>&) { return QSet<QString>(); },
            nullptr,
            &rows,
            nullptr,
            nullptr,
            {}};
        auto made = SnapshotAssembly::build(input, now);
        if (!made) return std::shared_ptr<const IndexSnapshot>();
        return *made;
    });
}

QFuture<IndexService::Result<void>> IndexService::keepFirstPage(const QString& indexPath,
                                                                const QString& path,
                                                                const std::vector<RootPath>& files)
{
    auto promise = std::make_shared<QPromise<Result<void>>>();
    QFuture<Result<void>> future = promise->future();
    promise->start();
    post([this, promise, indexPath, path, files] {
        if (!m_store) {
            promise->addResult(Result<void>(std::unexpected(m_storeError)));
            promise->finish();
            return;
        }
        // Every write asked for before has been made by now, and the copy reads on a connection
        // of its own: it is made beside this thread, whose next call may be an edit the user is
        // waiting for. On a busy disk the copy's syncs alone take seconds.
        m_aside.start([promise, indexPath, path, files, before = m_beforeAside] {
            try {
                if (before) before();
                Result<void> result;
                if (auto kept = FirstPageStore::keep(indexPath, path, files); !kept) {
                    // The next launch reads the whole index first, as it would without a page.
                    qCWarning(lcIndex)
                        << "Couldn't keep the first page:" << kept.error().description();
                    result = std::unexpected(ServiceError::from(kept.error()));
                }
                promise->addResult(std::move(result));
            } catch (...) {
                failedCall(*promise, std::current_exception());
            }
            promise->finish();
        });
    });
    return future;
}

}  // namespace quorlen
