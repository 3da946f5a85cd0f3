/*
 * Reads and sets a connection's SQLite page cache size, and lets `Widened` hold another size for a
 * scope, both its steps running through the queue.
 */
#include "Store/ConnectionCache.h"

#include "Store/Statement.h"

#include <QString>

#include <variant>

namespace quorlen {

std::optional<qint64> ConnectionCache::size(Database& db)
{
    auto statement = db.statement(QStringLiteral("PRAGMA cache_size"));
    if (!statement) return std::nullopt;
    auto stepped = statement->step();
    if (!stepped || !*stepped) return std::nullopt;
    const SqlValue value = statement->column(0);
    if (const qint64* size = std::get_if<qint64>(&value)) return *size;
    return std::nullopt;
}

void ConnectionCache::setSize(Database& db, qint64 size)
{
    (void)db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(size));
}

ConnectionCache::Widened::Widened(DatabaseQueue& queue, qint64 size) : m_queue(queue)
{
    auto before = m_queue.writeWithoutTransaction(
        [size](Database& db) -> std::expected<std::optional<qint64>, DatabaseError> {
            std::optional<qint64> was = ConnectionCache::size(db);
            // The size changes only if the old one was read, since otherwise there would be
            // nothing to put back.
            if (was) setSize(db, size);
            return was;
        });
    if (before) m_before = *before;
}

// The queue is held by reference, so it must outlive this object. Overlapping ones must end in
// reverse order, or an earlier size is restored too soon.
ConnectionCache::Widened::~Widened()
{
    if (!m_before) return;
    (void)m_queue.writeWithoutTransaction(
        [this](Database& db) -> std::expected<void, DatabaseError> {
            setSize(db, *m_before);
            return {};
        });
}

}  // namespace quorlen
