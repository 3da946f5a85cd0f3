#include "Store/Migrator.h"

#include <QSet>

namespace quorlen {

const QString Migrator::appliedTable = QStringLiteral("appliedMigration");

void Migrator::registerMigration(QString identifier, Body body)
{
    migrations_.push_back({std::move(identifier), std::move(body)});
}

QStringList Migrator::identifiers() const
{
    QStringList list;
    for (const Migration& migration : migrations_) list.append(migration.identifier);
    return list;
}

std::expected<QStringList, DatabaseError> Migrator::appliedIdentifiers(Database& db)
{
    auto statement = db.statement(QStringLiteral("SELECT \"identifier\" FROM \"") + appliedTable +
                                  QStringLiteral("\" ORDER BY rowid"));
    if (!statement) return std::unexpected(statement.error());
    QStringList identifiers;
    while (true) {
        auto stepped = statement->step();
        if (!stepped) return std::unexpected(stepped.error());
        if (!*stepped) break;
        const SqlValue value = statement->column(0);
        if (const auto* text = std::get_if<QString>(&value)) identifiers.append(*text);
    }
    return identifiers;
}

std::expected<void, DatabaseError> Migrator::migrate(DatabaseQueue& queue,
                                                     const std::optional<QString>& upTo) const
{
    return queue.writeWithoutTransaction([&](Database& db) { return migrate(db, upTo); });
}

std::expected<void, DatabaseError> Migrator::migrate(Database& db,
                                                     const std::optional<QString>& upTo) const
{
    if (auto made = db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"") + appliedTable +
                               QStringLiteral("\" (\"identifier\" TEXT NOT NULL PRIMARY KEY)"));
        !made)
        return made;
    auto applied = appliedIdentifiers(db);
    if (!applied) return std::unexpected(applied.error());
    const QSet<QString> done(applied->cbegin(), applied->cend());

    for (const Migration& migration : migrations_) {
        if (!done.contains(migration.identifier)) {
            if (auto begun = db.execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION")); !begun)
                return begun;
            auto ran = migration.body(db);
            if (ran) {
                ran = db.execute(QStringLiteral("INSERT INTO \"") + appliedTable +
                                     QStringLiteral("\" (\"identifier\") VALUES (?)"),
                                 {migration.identifier});
            }
            if (ran) ran = db.execute(QStringLiteral("COMMIT TRANSACTION"));
            if (!ran) {
                if (db.inTransaction()) (void)db.execute(QStringLiteral("ROLLBACK TRANSACTION"));
                return ran;
            }
        }
        if (upTo && migration.identifier == *upTo) break;
    }
    return {};
}

}  // namespace quorlen
