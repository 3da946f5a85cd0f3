// The store's bulk form: many files' saves in one write block, each statement's text built
// once, every row encoded before the block starts. A one-file save goes through the same code,
// so a walk's blocks leave exactly the rows per-file saves would.
#include "Store/Store.h"

#include "Store/DoneSeenRecord.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/ItemRecord.h"
#include "Store/RecordTable.h"
#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

using Void = std::expected<void, DatabaseError>;

QString insertSql(const QString& table, const QStringList& columns, bool orIgnore)
{
    QStringList quotedColumns;
    QStringList marks;
    for (const QString& column : columns) {
        quotedColumns.append(RecordTable::quoted(column));
        marks.append(QStringLiteral("?"));
    }
    return (orIgnore ? QStringLiteral("INSERT OR IGNORE INTO ") : QStringLiteral("INSERT INTO ")) +
           RecordTable::quoted(table) + QStringLiteral(" (") +
           quotedColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Every statement of a block, its text built on first use.
struct BulkSql {
    QString insertFile = insertSql(FileRecord::tableName, FileRecord::columns(), false);
    QString updateFile = [] {
        QStringList assignments;
        for (const QString& column : FileRecord::columns())
            assignments.append(RecordTable::quoted(column) + QStringLiteral(" = ?"));
        return QStringLiteral("UPDATE \"file\" SET ") + assignments.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE \"rootID\" = ? AND \"path\" = ?");
    }();
    QString insertFolder = insertSql(FolderRecord::tableName, FolderRecord::columns(), false);
    QString updateFolder = [] {
        QStringList assignments;
        for (const QString& column : FolderRecord::columns())
            assignments.append(RecordTable::quoted(column) + QStringLiteral(" = ?"));
        return QStringLiteral("UPDATE \"folder\" SET ") + assignments.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE \"rootID\" = ? AND \"path\" = ?");
    }();
    QString restampFile = QStringLiteral(
        "UPDATE \"file\" SET \"inode\" = ?, \"mtime\" = ?, \"size\" = ?, \"evicted\" = ? "
        "WHERE \"rootID\" = ? AND \"path\" = ?");
    QString insertItem = insertSql(ItemRecord::tableName, ItemRecord::columns(), false);
    QString deleteItems =
        QStringLiteral("DELETE FROM \"item\" WHERE \"rootID\" = ? AND \"path\" = ?");
    QString doneRows =
        QStringLiteral("SELECT * FROM \"doneSeen\" WHERE \"rootID\" = ? AND \"path\" = ?");
    QString deleteDone = QStringLiteral("DELETE FROM \"doneSeen\" WHERE \"anchor\" = ?");
    QString insertDone = insertSql(DoneSeenRecord::tableName, DoneSeenRecord::columns(), true);
    QString seenKeys =
        QStringLiteral("SELECT \"key\" FROM \"ideaSeen\" WHERE \"rootID\" = ? AND \"path\" = ?");
    QString deleteSeen = QStringLiteral(
        "DELETE FROM \"ideaSeen\" WHERE \"rootID\" = ? AND \"path\" = ? AND \"key\" = ?");
    QString insertSeen = insertSql(IdeaSeenRecord::tableName, IdeaSeenRecord::columns(), true);
    QStringList forgetFile = {
        QStringLiteral("DELETE FROM \"file\" WHERE \"rootID\" = ? AND \"path\" = ?"),
        QStringLiteral("DELETE FROM \"item\" WHERE \"rootID\" = ? AND \"path\" = ?"),
        QStringLiteral("DELETE FROM \"doneSeen\" WHERE \"rootID\" = ? AND \"path\" = ?"),
        QStringLiteral("DELETE FROM \"ideaSeen\" WHERE \"rootID\" = ? AND \"path\" = ?")};
    QString stamps = QStringLiteral(
        "SELECT \"path\", \"inode\", \"mtime\", \"size\", \"hash\", \"evicted\" FROM \"file\" "
        "WHERE \"rootID\" = ?");

    static const BulkSql& shared()
    {
        static const BulkSql sql;
        return sql;
    }
};

// Runs a statement and gives its rows to `row`.
template <class Each>
Void eachRow(Database& db, const QString& sql, const SqlValues& arguments, Each&& row)
{
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind(arguments); !bound) return bound;
    while (true) {
        auto stepped = statement->step();
        if (!stepped) return std::unexpected(stepped.error());
        if (!*stepped) return {};
        if (auto done = row(*statement); !done) return done;
    }
}

Void writeFile(Database& db, const FileSave& save, const QDateTime& now)
{
    const BulkSql& sql = BulkSql::shared();
    const FileRecord& record = save.record;
    const SqlValues file = {record.rootID, record.path};

    bool isNew = save.isNew;
    if (isNew) {
        if (auto done = db.execute(sql.insertFile, save.values); !done) return done;
    } else {
        SqlValues arguments = save.values;
        arguments.insert(arguments.end(), file.begin(), file.end());
        if (auto done = db.execute(sql.updateFile, arguments); !done) return done;
        if (db.changes() == 0) {
            isNew = true;
            if (auto done = db.execute(sql.insertFile, save.values); !done) return done;
        }
    }
    if (!save.items) return {};
    const std::vector<FileSave::ItemRow>& items = *save.items;

    QSet<QString> doneKeys;
    QSet<QString> openKeys;
    for (const FileSave::ItemRow& item : items) {
        if (item.doneKey)
            doneKeys.insert(*item.doneKey);
        else
            openKeys.insert(item.seenKey);
    }

    // Done marks: keep those still done, delete the rest, remembering each vanished mark under
    // its seen key so an item that only moved keeps its dates. A new file has none stored.
    QSet<QString> storedDone;
    QHash<QString, DoneSeenRecord> vanished;
    if (!isNew) {
        std::vector<DoneSeenRecord> rows;
        auto read = eachRow(db, sql.doneRows, file, [&](const Statement& statement) -> Void {
            auto row = DoneSeenRecord::decode(Row(statement));
            if (!row) return std::unexpected(row.error());
            rows.push_back(std::move(*row));
            return {};
        });
        if (!read) return read;
        for (const DoneSeenRecord& row : rows) {
            if (doneKeys.contains(row.anchor)) {
                storedDone.insert(row.anchor);
                continue;
            }
            if (auto json = JsonValue::parse(row.anchor.toUtf8())) {
                if (auto anchor = Anchor::fromJson(*json))
                    vanished.insert(Store::seenKey(*anchor), row);
            }
            if (auto deleted = db.execute(sql.deleteDone, {row.anchor}); !deleted) return deleted;
        }
    }
    QSet<QString> inserted;
    for (const FileSave::ItemRow& item : items) {
        if (!item.doneKey || storedDone.contains(*item.doneKey) || inserted.contains(*item.doneKey))
            continue;
        inserted.insert(*item.doneKey);
        DoneSeenRecord mark{*item.doneKey, record.rootID, record.path, now, isNew, false};
        auto earlier = vanished.constFind(item.seenKey);
        if (earlier != vanished.constEnd()) {
            mark.firstSeen = earlier->firstSeen;
            mark.onFirstRead = earlier->onFirstRead;
            mark.squashed = earlier->squashed;
        }
        auto values = mark.encode();
        if (!values) return std::unexpected(values.error());
        if (auto done = db.execute(sql.insertDone, *values); !done) return done;
    }

    // Open marks: keep those still open, delete the rest, add the new ones.
    QSet<QString> storedOpen;
    if (!isNew) {
        QStringList stale;
        auto read = eachRow(db, sql.seenKeys, file, [&](const Statement& statement) -> Void {
            const SqlValue value = statement.column(0);
            const auto* key = std::get_if<QString>(&value);
            if (!key) return {};
            if (openKeys.contains(*key))
                storedOpen.insert(*key);
            else
                stale.append(*key);
            return {};
        });
        if (!read) return read;
        for (const QString& key : stale) {
            if (auto deleted = db.execute(sql.deleteSeen, {record.rootID, record.path, key});
                !deleted)
                return deleted;
        }
    }
    for (const QString& key : openKeys) {
        if (storedOpen.contains(key)) continue;
        auto values = IdeaSeenRecord{record.rootID, record.path, key, now, isNew, false}.encode();
        if (!values) return std::unexpected(values.error());
        if (auto done = db.execute(sql.insertSeen, *values); !done) return done;
    }

    // Item rows are replaced whole.
    if (!isNew) {
        if (auto cleared = db.execute(sql.deleteItems, file); !cleared) return cleared;
    }
    for (const FileSave::ItemRow& item : items) {
        if (auto done = db.execute(sql.insertItem, item.values); !done) return done;
    }
    return {};
}

}  // namespace

Store::Result<void> Store::save(const FileRecord& record,
                                const std::optional<std::vector<Item>>& items, const QDateTime& now)
{
    auto prepared = FileSave::make(record, items, false, clock_->now(), calendar_);
    if (!prepared) return std::unexpected(prepared.error());
    WriteBlock block;
    block.rootID = record.rootID;
    block.files.push_back(std::move(*prepared));
    return save(block, now);
}

std::expected<FileSave, DatabaseError> Store::prepare(const FileRecord& record,
                                                      const std::optional<std::vector<Item>>& items,
                                                      bool isNew, const QDateTime& moment) const
{
    return FileSave::make(record, items, isNew, moment, calendar_);
}

Store::Result<void> Store::save(const WriteBlock& block, const QDateTime& now)
{
    const BulkSql& sql = BulkSql::shared();
    return db_->write([&](Database& db) -> Void {
        for (const FolderRecord& folder : block.folders) {
            auto values = folder.encode();
            if (!values) return std::unexpected(values.error());
            SqlValues arguments = *values;
            arguments.push_back(folder.rootID);
            arguments.push_back(folder.path);
            if (auto done = db.execute(sql.updateFolder, arguments); !done) return done;
            if (db.changes() > 0) continue;
            if (auto done = db.execute(sql.insertFolder, *values); !done) return done;
        }
        for (const FileSave& file : block.files) {
            if (auto done = writeFile(db, file, now); !done) return done;
        }
        for (const Restamp& restamp : block.restamps) {
            if (auto done = db.execute(sql.restampFile, {restamp.inode, restamp.mtime, restamp.size,
                                                         ValueStorage::boolean(restamp.evicted),
                                                         block.rootID, restamp.path});
                !done)
                return done;
        }
        for (const QString& path : block.forgets) {
            for (const QString& statement : sql.forgetFile) {
                if (auto done = db.execute(statement, {block.rootID, path}); !done) return done;
            }
        }
        return {};
    });
}

Store::Result<QHash<QString, FileStamp>> Store::fileStamps(const QString& rootID)
{
    const BulkSql& sql = BulkSql::shared();
    return db_->read([&](Database& db) -> Result<QHash<QString, FileStamp>> {
        QHash<QString, FileStamp> stamps;
        auto read = eachRow(db, sql.stamps, {rootID}, [&](const Statement& statement) -> Void {
            const Row row(statement);
            auto path = row.text(u"path");
            if (!path) return std::unexpected(path.error());
            FileStamp stamp;
            if (auto error = readColumn(stamp.inode, row.integer(u"inode")))
                return std::unexpected(*error);
            if (auto error = readColumn(stamp.mtime, row.real(u"mtime")))
                return std::unexpected(*error);
            if (auto error = readColumn(stamp.size, row.integer(u"size")))
                return std::unexpected(*error);
            if (auto error = readColumn(stamp.hash, row.optionalBytes(u"hash")))
                return std::unexpected(*error);
            if (auto error = readColumn(stamp.evicted, row.boolean(u"evicted")))
                return std::unexpected(*error);
            stamps.insert(std::move(*path), std::move(stamp));
            return {};
        });
        if (!read) return std::unexpected(read.error());
        return stamps;
    });
}

Store::Result<qint64> Store::fileCount(const QString& rootID, const QString& path)
{
    return db_->read([&](Database& db) -> Result<qint64> {
        // A plain comparison of each stored path's first characters with the path and "/": no
        // pattern characters, so nothing in the path needs escaping.
        static const QString all =
            QStringLiteral("SELECT COUNT(*) FROM \"file\" WHERE \"rootID\" = ?");
        static const QString under = QStringLiteral(
            "SELECT COUNT(*) FROM \"file\" WHERE \"rootID\" = ? AND (\"path\" = ? OR "
            "substr(\"path\", 1, length(?) + 1) = ? || '/')");
        qint64 count = 0;
        auto read =
            eachRow(db, path.isEmpty() ? all : under,
                    path.isEmpty() ? SqlValues{rootID} : SqlValues{rootID, path, path, path},
                    [&](const Statement& statement) -> Void {
                        const SqlValue value = statement.column(0);
                        if (const auto* n = std::get_if<qint64>(&value)) count = *n;
                        return {};
                    });
        if (!read) return std::unexpected(read.error());
        return count;
    });
}

}  // namespace quorlen
