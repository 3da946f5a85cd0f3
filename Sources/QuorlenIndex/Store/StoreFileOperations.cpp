// The store's operations on what a walk of a watched folder produces: grants, folder state,
// folder, file and item rows with the seen marks that ride on them, and project rows.
#include "Store/Store.h"

#include "Store/RecordTable.h"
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

Void deleteFromTables(Database& db, const QStringList& tables, const QString& condition,
                      const SqlValues& arguments)
{
    for (const QString& table : tables) {
        QString sql = QStringLiteral("DELETE FROM ") + RecordTable::quoted(table);
        if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
        if (auto done = db.execute(sql, arguments); !done) return done;
    }
    return {};
}

ItemRecord itemRecord(const Item& item, const QString& rootID, const QString& path,
                      const QDateTime& moment, const Calendar& calendar)
{
    ItemRecord record;
    record.rootID = rootID;
    record.path = path;
    record.line = item.line;
    record.kind = toRaw(item.kind);
    record.status =
        item.status == ItemStatus::done ? QStringLiteral("done") : QStringLiteral("open");
    if (auto priority = item.priority()) record.priority = priority->toRaw();
    record.focus = item.isFocus();
    record.snoozed = item.isSnoozed(moment, calendar);
    record.payload = StoredItem(item);
    return record;
}

}  // namespace

std::expected<QString, DatabaseError> Store::anchorKey(const Anchor& anchor)
{
    return ValueStorage::json(anchor.toJson());
}

QString Store::seenKey(const Anchor& anchor)
{
    return StoredItem::seenKey(anchor);
}

Store::Result<void> Store::removeRoot(const QString& rootID)
{
    static const QStringList tables =
        cacheTables() + QStringList{QStringLiteral("rootGrant"),
                                    QStringLiteral("promotion"),
                                    QStringLiteral("dismissedSuggestion"),
                                    QStringLiteral("driftDoc"),
                                    QStringLiteral("hiddenHealth"),
                                    QStringLiteral("doneSeen"),
                                    QStringLiteral("ideaSeen"),
                                    QStringLiteral("projectName"),
                                    QStringLiteral("projectEarlierName"),
                                    QStringLiteral("blog")};
    return db_->write([&](Database& db) {
        return deleteFromTables(db, tables, QStringLiteral("\"rootID\" = ?"), {rootID});
    });
}

Store::Result<void> Store::clearCache()
{
    return db_->write([&](Database& db) { return deleteFromTables(db, cacheTables(), {}, {}); });
}

Store::Result<std::vector<GrantRecord>> Store::grants()
{
    return db_->read([](Database& db) {
        return RecordTable::fetch<GrantRecord>(db, {}, {}, QStringLiteral("\"position\""));
    });
}

Store::Result<void> Store::save(const GrantRecord& record)
{
    return db_->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<qint64> Store::nextGrantPosition()
{
    return db_->read([](Database& db) -> Result<qint64> {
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
    return db_->read(
        [&](Database& db) { return RecordTable::fetchOne<RootStateRecord>(db, {rootID}); });
}

Store::Result<void> Store::save(const RootStateRecord& record)
{
    return db_->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<void> Store::save(const FolderRecord& record)
{
    return db_->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<std::map<QString, FileRecord>> Store::files(const QString& rootID)
{
    auto records = db_->read([&](Database& db) {
        return RecordTable::fetch<FileRecord>(db, QStringLiteral("\"rootID\" = ?"), {rootID});
    });
    if (!records) return std::unexpected(records.error());
    std::map<QString, FileRecord> byPath;
    for (FileRecord& record : *records) byPath.emplace(record.path, std::move(record));
    return byPath;
}

Store::Result<std::optional<FileRecord>> Store::file(const QString& rootID, const QString& path)
{
    return db_->read([&](Database& db) {
        return RecordTable::fetchOne<FileRecord>(db, {rootID, path});
    });
}

Store::Result<std::vector<FileRecord>> Store::allFiles()
{
    return db_->read([](Database& db) { return RecordTable::fetch<FileRecord>(db); });
}

Store::Result<std::vector<FolderRecord>> Store::folders(const QString& rootID)
{
    return db_->read([&](Database& db) {
        return RecordTable::fetch<FolderRecord>(db, QStringLiteral("\"rootID\" = ?"), {rootID},
                                                QStringLiteral("\"path\""));
    });
}

Store::Result<std::vector<FolderRecord>> Store::allFolders()
{
    return db_->read([](Database& db) {
        return RecordTable::fetch<FolderRecord>(db, {}, {}, QStringLiteral("\"rootID\", \"path\""));
    });
}

Store::Result<void> Store::save(const FileRecord& record,
                                const std::optional<std::vector<Item>>& items, const QDateTime& now)
{
    // Keys first: a key that cannot be made fails the save before anything is written.
    QSet<QString> doneKeys;
    QSet<QString> openKeys;
    std::vector<std::optional<QString>> itemKeys;
    if (items) {
        for (const Item& item : *items) {
            if (item.status == ItemStatus::done) {
                auto key = anchorKey(item.anchor);
                if (!key) return std::unexpected(key.error());
                doneKeys.insert(*key);
                itemKeys.emplace_back(*key);
            } else {
                openKeys.insert(seenKey(item.anchor));
                itemKeys.emplace_back();
            }
        }
    }
    const QDateTime rowMoment = clock_->now();

    return db_->write([&](Database& db) -> Void {
        const SqlValues file = {record.rootID, record.path};
        auto existing = RecordTable::fetchOne<FileRecord>(db, file);
        if (!existing) return std::unexpected(existing.error());
        const bool isNew = !existing->has_value();
        if (auto saved = RecordTable::save(db, record); !saved) return saved;
        if (!items) return {};

        const QString byFile = QStringLiteral("\"rootID\" = ? AND \"path\" = ?");

        // Done marks: keep those still done, delete the rest, remembering each vanished mark
        // under its seen key so an item that only moved keeps its dates.
        auto doneRows = RecordTable::fetch<DoneSeenRecord>(db, byFile, file);
        if (!doneRows) return std::unexpected(doneRows.error());
        QSet<QString> storedDone;
        QHash<QString, DoneSeenRecord> vanished;
        for (const DoneSeenRecord& row : *doneRows) {
            if (doneKeys.contains(row.anchor)) {
                storedDone.insert(row.anchor);
                continue;
            }
            if (auto json = JsonValue::parse(row.anchor.toUtf8())) {
                if (auto anchor = Anchor::fromJson(*json)) vanished.insert(seenKey(*anchor), row);
            }
            if (auto deleted = RecordTable::deleteKey<DoneSeenRecord>(db, {row.anchor}); !deleted)
                return deleted;
        }
        QSet<QString> inserted;
        for (std::size_t i = 0; i < items->size(); ++i) {
            const std::optional<QString>& key = itemKeys[i];
            if (!key || storedDone.contains(*key) || inserted.contains(*key)) continue;
            inserted.insert(*key);
            DoneSeenRecord mark{*key, record.rootID, record.path, now, isNew, false};
            auto earlier = vanished.constFind(seenKey((*items)[i].anchor));
            if (earlier != vanished.constEnd()) {
                mark.firstSeen = earlier->firstSeen;
                mark.onFirstRead = earlier->onFirstRead;
                mark.squashed = earlier->squashed;
            }
            auto done = RecordTable::insert(db, mark, RecordTable::Conflict::ignore);
            if (!done) return std::unexpected(done.error());
        }

        // Open marks: keep those still open, delete the rest, add the new ones.
        auto seenRows = RecordTable::fetch<IdeaSeenRecord>(db, byFile, file);
        if (!seenRows) return std::unexpected(seenRows.error());
        QSet<QString> storedOpen;
        for (const IdeaSeenRecord& row : *seenRows) {
            if (openKeys.contains(row.key)) {
                storedOpen.insert(row.key);
                continue;
            }
            if (auto deleted =
                    RecordTable::deleteKey<IdeaSeenRecord>(db, {row.rootID, row.path, row.key});
                !deleted)
                return deleted;
        }
        for (const QString& key : openKeys) {
            if (storedOpen.contains(key)) continue;
            IdeaSeenRecord mark{record.rootID, record.path, key, now, isNew, false};
            auto done = RecordTable::insert(db, mark, RecordTable::Conflict::ignore);
            if (!done) return std::unexpected(done.error());
        }

        // Item rows are replaced whole.
        if (auto cleared = db.execute(
                QStringLiteral("DELETE FROM \"item\" WHERE \"rootID\" = ? AND \"path\" = ?"), file);
            !cleared)
            return cleared;
        for (const Item& item : *items) {
            auto done = RecordTable::insert(
                db, itemRecord(item, record.rootID, record.path, rowMoment, calendar_));
            if (!done) return std::unexpected(done.error());
        }
        return {};
    });
}

Store::Result<void> Store::forget(const QString& rootID, const QString& path)
{
    static const QStringList tables = {QStringLiteral("file"), QStringLiteral("item"),
                                       QStringLiteral("folder"), QStringLiteral("doneSeen"),
                                       QStringLiteral("ideaSeen")};
    return db_->write([&](Database& db) {
        if (path.isEmpty())
            return deleteFromTables(db, tables, QStringLiteral("\"rootID\" = ?"), {rootID});
        // A plain comparison of each stored path's first characters with the path and "/":
        // no pattern characters, so nothing in the path needs escaping.
        return deleteFromTables(db, tables,
                                QStringLiteral("\"rootID\" = ? AND (\"path\" = ? OR "
                                               "substr(\"path\", 1, length(?) + 1) = ? || '/')"),
                                {rootID, path, path, path});
    });
}

Store::Result<void> Store::forgetUnseen(const QString& rootID, const QString& path,
                                        const QSet<QString>& seenFiles,
                                        const QSet<QString>& seenFolders)
{
    auto storedFiles = files(rootID);
    if (!storedFiles) return std::unexpected(storedFiles.error());
    QStringList unseenFiles;
    for (const auto& [filePath, record] : *storedFiles) {
        if (isUnder(filePath, path) && !seenFiles.contains(filePath)) unseenFiles.append(filePath);
    }
    auto storedFolders = folders(rootID);
    if (!storedFolders) return std::unexpected(storedFolders.error());
    QStringList unseenFolders;
    for (const FolderRecord& folder : *storedFolders) {
        if (isUnder(folder.path, path) && !seenFolders.contains(folder.path))
            unseenFolders.append(folder.path);
    }
    static const QStringList fileTables = {QStringLiteral("file"), QStringLiteral("item"),
                                           QStringLiteral("doneSeen"), QStringLiteral("ideaSeen")};
    return db_->write([&](Database& db) -> Void {
        const QString byFile = QStringLiteral("\"rootID\" = ? AND \"path\" = ?");
        for (const QString& filePath : unseenFiles) {
            if (auto done = deleteFromTables(db, fileTables, byFile, {rootID, filePath}); !done)
                return done;
        }
        for (const QString& folderPath : unseenFolders) {
            if (auto done =
                    deleteFromTables(db, {QStringLiteral("folder")}, byFile, {rootID, folderPath});
                !done)
                return done;
        }
        return {};
    });
}

Store::Result<void> Store::replaceProjects(const std::vector<ProjectRecord>& records,
                                           const QString& rootID)
{
    return db_->write([&](Database& db) -> Void {
        if (auto done = db.execute(QStringLiteral("DELETE FROM \"project\" WHERE \"rootID\" = ?"),
                                   {rootID});
            !done)
            return done;
        for (const ProjectRecord& record : records) {
            if (auto done = RecordTable::insert(db, record); !done)
                return std::unexpected(done.error());
        }
        return {};
    });
}

Store::Result<std::vector<ProjectRecord>> Store::projectRecords()
{
    return db_->read([](Database& db) {
        return RecordTable::fetch<ProjectRecord>(db, {}, {},
                                                 QStringLiteral("\"rootID\", \"path\""));
    });
}

Store::Result<std::vector<ItemRecord>> Store::itemRecords(const std::optional<QString>& rootID)
{
    return db_->read([&](Database& db) {
        const QString order = QStringLiteral("\"rootID\", \"path\", \"line\"");
        if (rootID)
            return RecordTable::fetch<ItemRecord>(db, QStringLiteral("\"rootID\" = ?"), {*rootID},
                                                  order);
        return RecordTable::fetch<ItemRecord>(db, {}, {}, order);
    });
}

}  // namespace quorlen
