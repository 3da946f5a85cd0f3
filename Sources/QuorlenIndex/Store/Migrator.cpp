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

    std::vector<const Migration*> pending;
    for (const Migration& migration : m_migrations) {
        if (!done.contains(migration.identifier)) pending.push_back(&migration);
        if (upTo && migration.identifier == *upTo) break;
    }
    if (pending.empty()) return {};

    // A new database runs every migration at once, each a commit that waited for the disk:
    // with a log, all but the last commit without waiting, and the last one's wait carries
    // them all to the disk, since the log is written in order. A power cut on the way loses
    // only the last few, never the file's consistency, and they run again at the next opening.
    auto level = relaxedSync(db);
    if (!level) return std::unexpected(level.error());
    // Set back however the runs end (a migration may throw).
    struct Restore {
        Database& db;
        std::optional<qint64> level;
        bool relaxed = false;
        std::expected<void, DatabaseError> set(bool relax)
        {
            if (!level || relax == relaxed) return {};
            relaxed = relax;
            return db.execute(QStringLiteral("PRAGMA synchronous = ") +
                              QString::number(relax ? 1 : *level));
        }
        ~Restore() { (void)set(false); }
    } restore{db, *level};
    for (const Migration* migration : pending) {
        if (auto set = restore.set(migration != pending.back()); !set) return set;
        if (auto ran = runOne(db, *migration); !ran) return ran;
    }
    return {};
}

std::expected<std::optional<qint64>, DatabaseError> Migrator::relaxedSync(Database& db)
{
    const auto setting = [&db](const char* pragma) -> std::expected<SqlValue, DatabaseError> {
        auto statement = db.statement(QStringLiteral("PRAGMA ") + QString::fromUtf8(pragma));
        if (!statement) return std::unexpected(statement.error());
        auto stepped = statement->step();
        if (!stepped) return std::unexpected(stepped.error());
        return *stepped ? statement->column(0) : SqlValue();
    };
    auto mode = setting("journal_mode");
    if (!mode) return std::unexpected(mode.error());
    const auto* modeText = std::get_if<QString>(&*mode);
    if (!modeText || modeText->compare(u"wal", Qt::CaseInsensitive) != 0) return std::nullopt;
    auto level = setting("synchronous");
    if (!level) return std::unexpected(level.error());
    // Only a level above NORMAL has anything to relax.
    const auto* number = std::get_if<qint64>(&*level);
    if (!number || *number <= 1) return std::nullopt;
    return *number;
}

}  // namespace quorlen
