#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Store/DatabaseError.h"
#include "Store/DatabaseQueue.h"
#include "Store/Migrator.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <memory>

namespace quorlen {

// The index database, index.sqlite: everything the engine learned of the watched folders and
// the choices the user made about them. Every operation runs synchronously on the one
// connection and returns the database's error unchanged; each write is one transaction.
class Store final {
public:
    // Opens (creating it and its folder when missing) the database file at `path` and brings
    // its schema up to date. `clock` dates the seen marks that migrations seed and tells
    // whether items are snoozed when their rows are written; it must outlive the store.
    static std::expected<std::unique_ptr<Store>, DatabaseError> open(
        const QString& path, const Clock& clock = Clock::system(),
        Calendar calendar = Calendar::current());
    // A store on a private in-memory database, migrated the same way.
    static std::expected<std::unique_ptr<Store>, DatabaseError> openInMemory(
        const Clock& clock = Clock::system(), Calendar calendar = Calendar::current());

    // The ordered schema migrations, built afresh on each call. `clock` must outlive it.
    static Migrator migrator(const Clock& clock = Clock::system());

    // The tables whose rows a walk of the folders can build again, in deletion order.
    static const QStringList& cacheTables();

    DatabaseQueue& db() { return *db_; }

private:
    Store(std::unique_ptr<DatabaseQueue> db, const Clock& clock, Calendar calendar);
    static std::expected<std::unique_ptr<Store>, DatabaseError> make(
        std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> queue, const Clock& clock,
        Calendar calendar);

    std::unique_ptr<DatabaseQueue> db_;
    const Clock* clock_;
    Calendar calendar_;
};

}  // namespace quorlen
