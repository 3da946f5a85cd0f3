// The store's operations on what a walk of a watched folder produces: grants, folder state,
// folder, file and item rows with the seen marks that ride on them, and project rows.
#include "Store/Store.h"

#include "Store/RecordTable.h"
#include "Store/Row.h"
#include "Store/SharedValues.h"
#include "Store/StoredItem.h"
#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

using Void = std::expected<void, DatabaseError>;

bool isUnder(const QString& stored, const QString& path)
{
    return path.isEmpty() || stored == path ||
           (stored.size() > path.size() && stored.startsWith(path) &&
            stored.at(path.size()) == QLatin1Char('/'));
}

// "DELETE FROM <table> [WHERE condition]" for each table, built once by each caller.
QStringList deletions(const QStringList& tables, const QString& condition)
{
    QStringList statements;
    for (const QString& table : tables) {
        QString sql = QStringLiteral("DELETE FROM ") + RecordTable::quoted(table);
        if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
        statements.append(sql);
    }
    return statements;
}

Void executeEach(Database& db, const QStringList& statements, const SqlValues& arguments)
{
    for (const QString& sql : statements) {
        if (auto done = db.execute(sql, arguments); !done) return done;
    }
    return {};
}

const QString& byRoot()
{
    static const QString condition = QStringLiteral("\"rootID\" = ?");
    return condition;
}

const QString& byFile()
{
    static const QString condition = QStringLiteral("\"rootID\" = ? AND \"path\" = ?");
    return condition;
}

// The stored paths of the root's rows in `sql`'s table that lie at or under `path` and are
// not in `seen`.
std::expected<QStringList, DatabaseError> unseenPaths(Database& db, const QString& sql,
                                                      const QString& rootID, const QString& path,
                                                      const QSet<QString>& seen)
{
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind({rootID}); !bound) return std::unexpected(bound.error());
    QStringList unseen;
    auto read = forEachRow(*statement, [&](const Row& row) -> Void {
        auto stored = row.text(u"path");
        if (!stored) return std::unexpected(stored.error());
        if (isUnder(*stored, path) && !seen.contains(*stored)) unseen.append(*stored);
        return {};
    });
    if (!read) return std::unexpected(read.error());
    return unseen;
}

}  // namespace

std::expected<QString, DatabaseError> Store::anchorKey(const Anchor& anchor)
{
    return QString::fromUtf8(anchor.writeJson({.escapeSlashes = true}));
}

QString Store::seenKey(const Anchor& anchor)
{
    return StoredItem::seenKey(anchor);
}

Store::Result<void> Store::removeRoot(const QString& rootID)
{
    static const QStringList statements =
        deletions(cacheTables() +
                      QStringList{QStringLiteral("rootGrant"), QStringLiteral("promotion"),
                                  QStringLiteral("dismissedSuggestion"), QStringLiteral("driftDoc"),
                                  QStringLiteral("hiddenHealth"), QStringLiteral("doneSeen"),
                                  QStringLiteral("ideaSeen"), QStringLiteral("projectName"),
                                  QStringLiteral("projectEarlierName"), QStringLiteral("blog")},
                  byRoot());
    layoutWritten();
    return m_db->write([&](Database& db) { return executeEach(db, statements, {rootID}); });
}

Store::Result<void> Store::clearCache()
{
    static const QStringList statements = deletions(cacheTables(), {});
    layoutWritten();
    return m_db->write([&](Database& db) { return executeEach(db, statements, {}); });
}

Store::Result<std::vector<GrantRecord>> Store::grants()
{
    return m_db->read([](Database& db) {
        return RecordTable::fetch<GrantRecord>(db, {}, {}, QStringLiteral("\"position\""));
    });
}

Store::Result<void> Store::save(const GrantRecord& record)
{
    return m_db->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<qint64> Store::nextGrantPosition()
{
    return m_db->read([](Database& db) -> Result<qint64> {
        auto statement =
            db.statement(QStringLiteral("SELECT MAX(\"position\") FROM \"rootGrant\""));
        if (!statement) return std::unexpected(statement.error());
        auto stepped = statement->step();
        if (!stepped) return std::unexpected(stepped.error());
        const SqlValue value = statement->column(0);
        const auto* highest = std::get_if<qint64>(&value);
        return (highest ? *highest : -1) + 1;
    });
}

Store::Result<std::optional<RootStateRecord>> Store::rootState(const QString& rootID)
{
    return m_db->read(
        [&](Database& db) { return RecordTable::fetchOne<RootStateRecord>(db, {rootID}); });
}

Store::Result<void> Store::save(const RootStateRecord& record)
{
    return m_db->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<void> Store::saveRederivable(const RootStateRecord& record)
{
    return m_db->writeRederivable([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<void> Store::save(const FolderRecord& record)
{
    layoutWritten();
    return m_db->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<std::map<QString, FileRecord>> Store::files(const QString& rootID)
{
    auto records = m_db->read(
        [&](Database& db) { return RecordTable::fetch<FileRecord>(db, byRoot(), {rootID}); });
    if (!records) return std::unexpected(records.error());
    std::map<QString, FileRecord> byPath;
    for (FileRecord& record : *records) byPath.emplace(record.path, std::move(record));
    return byPath;
}

Store::Result<std::optional<FileRecord>> Store::file(const QString& rootID, const QString& path)
{
    return m_db->read([&](Database& db) {
        return RecordTable::fetchOne<FileRecord>(db, {rootID, path});
    });
}

Store::Result<std::vector<FileRecord>> Store::allFiles()
{
    // In key order, which is the order of places (UTF-8 compares by code point), so that a
    // reader that keeps them in place order need not sort them. The rows are counted first:
    // a list grown row by row would move every row several times, into fresh memory each time.
    auto files = m_db->read([](Database& db) -> Result<std::vector<FileRecord>> {
        auto counted = db.statement(QStringLiteral("SELECT count(*) FROM \"file\""));
        if (!counted) return std::unexpected(counted.error());
        auto stepped = counted->step();
        if (!stepped) return std::unexpected(stepped.error());
        const SqlValue count = counted->column(0);
        auto statement =
            db.statement(QStringLiteral("SELECT * FROM \"file\" ORDER BY \"rootID\", \"path\""));
        if (!statement) return std::unexpected(statement.error());
        std::vector<FileRecord> records;
        if (const qint64* rows = std::get_if<qint64>(&count)) records.reserve(size_t(*rows));
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                // Made in place: a file row is large, and there is one per file.
                if (auto error =
                        FileRecord::columnTable().decodeInto(records.emplace_back(), row)) {
                    records.pop_back();
                    return std::unexpected(std::move(*error));
                }
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return records;
    });
    if (!files) return files;
    // Snapshots keep the rows between reads: the few folders and shapes once, not per row.
    SharedValues roots;
    SharedValues shapes;
    SharedValues reviewed;
    for (FileRecord& file : *files) {
        roots.share(file.rootID);
        if (file.shape) shapes.share(*file.shape);
        if (file.reviewedKey) reviewed.share(*file.reviewedKey);
    }
    return files;
}

Store::Result<std::vector<FolderRecord>> Store::folders(const QString& rootID)
{
    return m_db->read([&](Database& db) {
        return RecordTable::fetch<FolderRecord>(db, byRoot(), {rootID}, QStringLiteral("\"path\""));
    });
}

Store::Result<std::vector<FolderRecord>> Store::allFolders()
{
    return m_db->read([](Database& db) {
        return RecordTable::fetch<FolderRecord>(db, {}, {}, QStringLiteral("\"rootID\", \"path\""));
    });
}

Store::Result<void> Store::forget(const QString& rootID, const QString& path)
{
    static const QStringList tables = {QStringLiteral("file"), QStringLiteral("item"),
                                       QStringLiteral("folder"), QStringLiteral("doneSeen"),
                                       QStringLiteral("ideaSeen")};
    static const QStringList wholeRoot = deletions(tables, byRoot());
    // The path itself, then what sorts from "path/" up to "path0" ("0" follows "/"): each part
    // a lookup in the tables' keys, where one test of every stored path's first characters
    // would read all of the folder's rows. Plain comparisons: nothing in the path needs escaping.
    static const QStringList atPath =
        deletions(tables, QStringLiteral("\"rootID\" = ?1 AND \"path\" = ?2"));
    static const QStringList underPath = deletions(
        tables,
        QStringLiteral("\"rootID\" = ?1 AND \"path\" > ?2 || '/' AND \"path\" < ?2 || '0'"));
    layoutWritten();
    return m_db->write([&](Database& db) -> Void {
        if (path.isEmpty()) return executeEach(db, wholeRoot, {rootID});
        if (auto done = executeEach(db, atPath, {rootID, path}); !done) return done;
        return executeEach(db, underPath, {rootID, path});
    });
}

Store::Result<void> Store::forgetUnseen(const QString& rootID, const QString& path,
                                        const QSet<QString>& seenFiles,
                                        const QSet<QString>& seenFolders)
{
    static const QString storedFiles =
        QStringLiteral("SELECT \"path\" FROM \"file\" WHERE ") + byRoot();
    static const QString storedFolders =
        QStringLiteral("SELECT \"path\" FROM \"folder\" WHERE ") + byRoot();
    static const QStringList fileRows =
        deletions({QStringLiteral("file"), QStringLiteral("item"), QStringLiteral("doneSeen"),
                   QStringLiteral("ideaSeen")},
                  byFile());
    static const QStringList folderRows = deletions({QStringLiteral("folder")}, byFile());
    // Reading what is stored and deleting what was not seen is one transaction, so a row saved
    // in between can never be taken for unseen.
    layoutWritten();
    return m_db->write([&](Database& db) -> Void {
        auto unseenFiles = unseenPaths(db, storedFiles, rootID, path, seenFiles);
        if (!unseenFiles) return std::unexpected(unseenFiles.error());
        auto unseenFolders = unseenPaths(db, storedFolders, rootID, path, seenFolders);
        if (!unseenFolders) return std::unexpected(unseenFolders.error());
        for (const QString& filePath : *unseenFiles) {
            if (auto done = executeEach(db, fileRows, {rootID, filePath}); !done) return done;
        }
        for (const QString& folderPath : *unseenFolders) {
            if (auto done = executeEach(db, folderRows, {rootID, folderPath}); !done) return done;
        }
        return {};
    });
}

Store::Result<void> Store::replaceProjects(const std::vector<ProjectRecord>& records,
                                           const QString& rootID)
{
    static const QString stored = [] {
        QStringList names;
        for (const QString& column : ProjectRecord::columns())
            names.append(RecordTable::quoted(column));
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM \"project\" WHERE ") + byRoot();
    }();
    static const QString insert = RecordTable::insertText(
        QStringLiteral("INSERT INTO "), ProjectRecord::tableName, ProjectRecord::columns());
    static const QString update = RecordTable::updateText(
        ProjectRecord::tableName, ProjectRecord::columns(), ProjectRecord::keyColumns());
    static const auto pathColumn = std::size_t(ProjectRecord::columns().indexOf(u"path"));
    // Project rows are made again from the folder rows and git by every refresh, so their
    // commit need not wait for the disk. Only rows that differ from the stored ones are
    // written: a refresh after a batch that changed nothing about projects writes none.
    return m_db->writeRederivable([&](Database& db) -> Void {
        auto statement = db.statement(stored);
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind({rootID}); !bound) return bound;
        QHash<QString, SqlValues> rows;
        auto read = forEachRow(*statement, [&](const Row&) -> Void {
            SqlValues values;
            for (int i = 0; i < statement->columnCount(); ++i)
                values.push_back(statement->column(i));
            if (const auto* path = std::get_if<QString>(&values[pathColumn]))
                rows.insert(*path, std::move(values));
            return {};
        });
        if (!read) return read;
        QSet<QString> written;
        for (const ProjectRecord& record : records) {
            auto values = record.encode();
            if (!values) return std::unexpected(values.error());
            const auto found =
                record.rootID == rootID ? rows.constFind(record.path) : rows.constEnd();
            // A key met twice is inserted again, which fails as a replacement of every row
            // would.
            const bool repeated = written.contains(record.path);
            if (found == rows.constEnd() || repeated) {
                layoutWritten();
                if (auto done = db.execute(insert, *values); !done) return done;
            } else if (*found != *values) {
                layoutWritten();
                SqlValues arguments = *values;
                const SqlValues key = RecordTable::keyOf<ProjectRecord>(*values);
                arguments.insert(arguments.end(), key.begin(), key.end());
                if (auto done = db.execute(update, arguments); !done) return done;
            }
            if (record.rootID == rootID) written.insert(record.path);
        }
        for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
            if (written.contains(row.key())) continue;
            layoutWritten();
            if (auto done = RecordTable::deleteKey<ProjectRecord>(
                    db, RecordTable::keyOf<ProjectRecord>(*row));
                !done)
                return done;
        }
        return {};
    });
}

Store::Result<std::vector<ProjectRecord>> Store::projectRecords()
{
    return m_db->read([](Database& db) {
        return RecordTable::fetch<ProjectRecord>(db, {}, {},
                                                 QStringLiteral("\"rootID\", \"path\""));
    });
}

Store::Result<std::vector<ItemRecord>> Store::itemRecords(const std::optional<QString>& rootID)
{
    return m_db->read([&](Database& db) {
        const QString order = QStringLiteral("\"rootID\", \"path\", \"line\"");
        if (rootID) return RecordTable::fetch<ItemRecord>(db, byRoot(), {*rootID}, order);
        return RecordTable::fetch<ItemRecord>(db, {}, {}, order);
    });
}

}  // namespace quorlen
