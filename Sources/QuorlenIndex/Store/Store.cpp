/*
 * Builds stores, each owning its database connection. Opening on disk or in memory goes through
 * one shared step that migrates the schema before a store exists, so a failed migration yields the
 * error and no store. A second, reading store is made from an open one and skips that step,
 * sharing its clock and copying its calendar.
 */
#include "Store/Store.h"

#include <QDir>
#include <QFileInfo>

namespace quorlen {

Store::Store(std::unique_ptr<DatabaseQueue> db, const Clock& clock, Calendar calendar)
    : m_db(std::move(db)), m_clock(&clock), m_calendar(std::move(calendar))
{
}

const QStringList& Store::cacheTables()
{
    static const QStringList tables = {QStringLiteral("rootState"), QStringLiteral("folder"),
                                       QStringLiteral("file"), QStringLiteral("item"),
                                       QStringLiteral("project")};
    return tables;
}

// Takes the queue's result unopened, so both openers can pass theirs straight in; a successful
// result must hold a non-null queue, as it is dereferenced unchecked.
std::expected<std::unique_ptr<Store>, DatabaseError> Store::make(
    std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> queue, const Clock& clock,
    Calendar calendar)
{
    if (!queue) return std::unexpected(queue.error());
    if (auto migrated = migrator(clock).migrate(**queue); !migrated)
        return std::unexpected(migrated.error());
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Store>(new Store(std::move(*queue), clock, std::move(calendar)));
}

std::expected<std::unique_ptr<Store>, DatabaseError> Store::open(const QString& path,
                                                                 const Clock& clock,
                                                                 Calendar calendar)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so reopening an index passes here.
    if (!QDir().mkpath(folder)) {
        return std::unexpected(DatabaseError{
            DatabaseError::Kind::fileSystem,
            0,
            QStringLiteral("Couldn't create the folder %1").arg(QDir::toNativeSeparators(folder)),
            {}});
    }
    return make(DatabaseQueue::open(path), clock, std::move(calendar));
}

std::expected<std::unique_ptr<Store>, DatabaseError> Store::openReader() const
{
    auto queue = m_db->openReader();
    if (!queue) return std::unexpected(queue.error());
    // A null queue is no error: the caller gets a successful result holding a null store and must
    // test both.
    if (!*queue) return std::unique_ptr<Store>();
    // Already brought up to date by this store's opening: no migration.
    return std::unique_ptr<Store>(new Store(std::move(*queue), *m_clock, m_calendar));
}

std::expected<std::unique_ptr<Store>, DatabaseError> Store::openInMemory(const Clock& clock,
                                                                         Calendar calendar)
{
    return make(DatabaseQueue::openInMemory(), clock, std::move(calendar));
}

}  // namespace quorlen
