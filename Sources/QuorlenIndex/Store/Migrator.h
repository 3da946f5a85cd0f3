#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"
#include "Store/DatabaseQueue.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// An ordered list of named schema migrations. Each migration that a database has not yet
// recorded runs in its own transaction, which also records its identifier, so a failed one
// rolls back alone and the next run starts from it again.
class Migrator {
public:
    using Body = std::function<std::expected<void, DatabaseError>(Database&)>;
    struct Migration {
        QString identifier;
        Body body;
    };

    // The table that records applied migrations, made on every run when missing.
    static const QString appliedTable;

    void registerMigration(QString identifier, Body body);
    const std::vector<Migration>& migrations() const { return m_migrations; }
    QStringList identifiers() const;

    // Runs every migration not yet recorded, in registration order. With `upTo`, stops after
    // the migration of that identifier (an unknown identifier runs them all).
    std::expected<void, DatabaseError> migrate(DatabaseQueue& queue,
                                               const std::optional<QString>& upTo = {}) const;
    std::expected<void, DatabaseError> migrate(Database& db,
                                               const std::optional<QString>& upTo = {}) const;

    // The recorded identifiers, in the order they were recorded.
    static std::expected<QStringList, DatabaseError> appliedIdentifiers(Database& db);

private:
    static std::expected<void, DatabaseError> runOne(Database& db, const Migration& migration);
    // The synchronous level to restore when a database with a log may run its migrations but
    // the last without waiting for the disk; none when it has no log or waits no longer.
    static std::expected<std::optional<qint64>, DatabaseError> relaxedSync(Database& db);

    std::vector<Migration> m_migrations;
};

}  // namespace quorlen
