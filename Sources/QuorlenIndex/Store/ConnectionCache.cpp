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

}  // namespace quorlen
