#include "Store/DatabaseQueue.h"

namespace quorlen {

std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> DatabaseQueue::open(
    const QString& path)
{
    auto database = Database::open(path);
    if (!database) return std::unexpected(database.error());
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(*database)));
}

std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> DatabaseQueue::openInMemory()
{
    auto database = Database::openInMemory();
    if (!database) return std::unexpected(database.error());
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(*database)));
}

DatabaseError DatabaseQueue::nestedAccessError()
{
    return DatabaseError{
        DatabaseError::Kind::misuse, 0, QStringLiteral("Database access is not reentrant"), {}};
}

}  // namespace quorlen
