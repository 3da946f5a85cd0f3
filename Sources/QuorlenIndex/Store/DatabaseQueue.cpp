#include "Store/DatabaseQueue.h"

#include "Store/ConnectionCache.h"

namespace quorlen {

std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> DatabaseQueue::open(
    const QString& path)
{
    auto database = Database::open(path);
    if (!database) return std::unexpected(database.error());
    // A write-ahead log: a commit appends to the log and waits for the disk once, where a
    // rollback journal waits three times; every commit stays as durable as before. A file that
    // cannot take one (or is no database at all) stays as it is; opening it goes on to report
    // what is wrong the way it always has.
    bool logged = false;
    // Pages of 16 KB for a new file (one that already holds pages keeps its size): a walk's
    // saves and the log's copies into the file then take a quarter of the reads and writes, and
    // the keys' trees are shallower. Set before the log, which fixes the size once chosen.
    (void)(*database)->execute(QStringLiteral("PRAGMA page_size = 16384"));
    if (auto mode = (*database)->statement(QStringLiteral("PRAGMA journal_mode = WAL"))) {
        if (auto stepped = mode->step(); stepped && *stepped) {
            const SqlValue value = mode->column(0);
            const auto* text = std::get_if<QString>(&value);
            logged = text && text->compare(u"wal", Qt::CaseInsensitive) == 0;
        }
    }
    if (logged && !(*database)->execute(QStringLiteral("PRAGMA synchronous = FULL")))
        logged = false;
    // The cache of the connection that writes: small but for walks (see ConnectionCache).
    if (logged) ConnectionCache::setSize(**database, ConnectionCache::everyday);
    // A log that grew while checkpoints were held (a new folder's walk) is cut back to this once
    // copied, rather than keeping its largest size on the disk until the database is closed.
    if (logged)
        (void)(*database)->execute(QStringLiteral("PRAGMA journal_size_limit = %1")
                                       .arg(qint64(2) * defaultLogPages * 16384));
    auto queue = std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(*database), logged));
    if (logged) queue->m_path = path;
    return queue;
}

std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> DatabaseQueue::openReader() const
{
    if (m_path.isEmpty()) return std::unique_ptr<DatabaseQueue>();
    auto database = Database::open(m_path);
    if (!database) return std::unexpected(database.error());
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(*database), false));
}

std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> DatabaseQueue::openInMemory()
{
    auto database = Database::openInMemory();
    if (!database) return std::unexpected(database.error());
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(*database), false));
}

DatabaseError DatabaseQueue::nestedAccessError()
{
    return DatabaseError{
        DatabaseError::Kind::misuse, 0, QStringLiteral("Database access is not reentrant"), {}};
}

}  // namespace quorlen
