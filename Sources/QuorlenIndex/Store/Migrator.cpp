#include "Store/Migrator.h"

#include "Store/IndexLog.h"
#include "Store/Row.h"
#include "Store/Transaction.h"

#include <QSet>

namespace quorlen {

const QString Migrator::appliedTable = QStringLiteral("appliedMigration");

void Migrator::registerMigration(QString identifier, Body body)
{
    m_migrations.push_back({std::move(identifier), std::move(body)});
}

QStringList Migrator::identifiers() const
{
    QStringList list;
    for (const Migration& migration : m_migrations) list.append(migration.identifier);
    return list;
}

std::expected<QStringList, DatabaseError> Migrator::appliedIdentifiers(Database& db)
{
    auto statement = db.statement(QStringLiteral("SELECT \"identifier\" FROM \"") + appliedTable +
                                  QStringLiteral("\" ORDER BY rowid"));
    if (!statement) return std::unexpected(statement.error());
    QStringList identifiers;
    auto read = forEachRow(*statement, [&](const Row& row) {
        if (auto identifier = row.text(u"identifier"))
            identifiers.append(*identifier);
        else
            qCDebug(lcIndex) << "passed over an applied migration:"
                             << identifier.error().description();
    });
    if (!read) return std::unexpected(read.error());
    return identifiers;
}

// The migration's body and the record of it, in one transaction of their own.
std::expected<void, DatabaseError> Migrator::runOne(Database& db, const Migration& migration)
{
    Transaction transaction(db);
    if (auto begun = transaction.begin(Transaction::Mode::write); !begun) return begun;
    if (auto ran = migration.body(db); !ran) return ran;
    if (auto recorded = db.execute(QStringLiteral("INSERT INTO \"") + appliedTable +
                                       QStringLiteral("\" (\"identifier\") VALUES (?)"),
                                   {migration.identifier});
        !recorded)
        return recorded;
    return transaction.commit();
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

    for (const Migration& migration : m_migrations) {
        if (!done.contains(migration.identifier)) {
            if (auto ran = runOne(db, migration); !ran) return ran;
        }
        if (upTo && migration.identifier == *upTo) break;
    }
    return {};
}

}  // namespace quorlen
