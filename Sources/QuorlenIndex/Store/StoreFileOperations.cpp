// The store's operations on what a walk of a watched folder produces: grants, folder state,
// folder, file and item rows with the seen marks that ride on them, and project rows.
#include "Store/Store.h"

#include "Store/IndexLog.h"
#include "Store/RecordTable.h"
#include "Store/Row.h"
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

const QString& byFile()
{
    static const QString condition = QStringLiteral("\"rootID\" = ? AND \"path\" = ?");
    return condition;
}

// The keys that match a file's items to its stored seen marks. A done item is keyed by its
// whole anchor; an open one by its seen key (heading and text), which survives edits around
// it.
struct ItemKeys {
    QSet<QString> done;
    QSet<QString> open;
    std::vector<std::optional<QString>> doneKeyOf;  // per item: its done key, none when open
};

std::expected<ItemKeys, DatabaseError> itemKeys(const std::vector<Item>& items)
{
    ItemKeys keys;
    for (const Item& item : items) {
        if (item.status == ItemStatus::done) {
            auto key = Store::anchorKey(item.anchor);
            if (!key) return std::unexpected(key.error());
            keys.done.insert(*key);
            keys.doneKeyOf.emplace_back(*key);
        } else {
            keys.open.insert(Store::seenKey(item.anchor));
            keys.doneKeyOf.emplace_back();
        }
    }
    return keys;
}

// One file's new item list, as its seen marks are brought in line with it.
struct FileMarks {
    const FileRecord& file;
    const std::vector<Item>& items;
    const ItemKeys& keys;
    const QDateTime& now;  // the first-seen date of new marks
    bool isNew;            // the file's first reading: new marks are made "on first read"
};

// Done marks: those still done stay untouched; the rest are deleted; each newly done item gets
// one. A deleted mark is remembered under its seen key first, so an item that only moved (its
// anchor changed, its heading and text did not) keeps its dates and squashed state.
Void syncDoneMarks(Database& db, const FileMarks& marks)
{
    auto rows =
        RecordTable::fetch<DoneSeenRecord>(db, byFile(), {marks.file.rootID, marks.file.path});
    if (!rows) return std::unexpected(rows.error());
    QSet<QString> kept;
    QHash<QString, DoneSeenRecord> vanished;
    for (const DoneSeenRecord& row : *rows) {
        if (marks.keys.done.contains(row.anchor)) {
            kept.insert(row.anchor);
            continue;
        }
        std::optional<Anchor> anchor;
        if (auto json = JsonValue::parse(row.anchor.toUtf8())) {
            if (auto parsed = Anchor::fromJson(*json)) anchor = std::move(*parsed);
        }
        if (anchor)
            vanished.insert(Store::seenKey(*anchor), row);
        else
            qCDebug(lcIndex) << "a done mark whose anchor does not read is not carried over, in"
                             << marks.file.path;
        if (auto deleted = RecordTable::deleteKey<DoneSeenRecord>(db, {row.anchor}); !deleted)
            return deleted;
    }
    QSet<QString> inserted;
    for (std::size_t i = 0; i < marks.items.size(); ++i) {
        const std::optional<QString>& key = marks.keys.doneKeyOf[i];
        if (!key || kept.contains(*key) || inserted.contains(*key)) continue;
        inserted.insert(*key);
        DoneSeenRecord mark{*key,      marks.file.rootID, marks.file.path,
                            marks.now, marks.isNew,       false};
        auto earlier = vanished.constFind(Store::seenKey(marks.items[i].anchor));
        if (earlier != vanished.constEnd()) {
            mark.firstSeen = earlier->firstSeen;
            mark.onFirstRead = earlier->onFirstRead;
            mark.squashed = earlier->squashed;
        }
        auto done = RecordTable::insert(db, mark, RecordTable::Conflict::ignore);
        if (!done) return std::unexpected(done.error());
    }
    return {};
}

// Open marks: those still open stay untouched, the rest are deleted, new ones are added.
Void syncOpenMarks(Database& db, const FileMarks& marks)
{
    auto rows =
        RecordTable::fetch<IdeaSeenRecord>(db, byFile(), {marks.file.rootID, marks.file.path});
    if (!rows) return std::unexpected(rows.error());
    QSet<QString> kept;
    for (const IdeaSeenRecord& row : *rows) {
        if (marks.keys.open.contains(row.key)) {
            kept.insert(row.key);
            continue;
        }
        if (auto deleted =
                RecordTable::deleteKey<IdeaSeenRecord>(db, {row.rootID, row.path, row.key});
            !deleted)
            return deleted;
    }
    for (const QString& key : marks.keys.open) {
        if (kept.contains(key)) continue;
        IdeaSeenRecord mark{marks.file.rootID, marks.file.path, key, marks.now, marks.isNew, false};
        auto done = RecordTable::insert(db, mark, RecordTable::Conflict::ignore);
        if (!done) return std::unexpected(done.error());
    }
    return {};
}

// Item rows are replaced whole; `moment` decides which items count as snoozed.
Void replaceItems(Database& db, const FileRecord& file, const std::vector<Item>& items,
                  const QDateTime& moment, const Calendar& calendar)
{
    static const QString clear = QStringLiteral("DELETE FROM \"item\" WHERE ") + byFile();
    if (auto cleared = db.execute(clear, {file.rootID, file.path}); !cleared) return cleared;
    for (const Item& item : items) {
        auto done =
            RecordTable::insert(db, itemRecord(item, file.rootID, file.path, moment, calendar));
        if (!done) return std::unexpected(done.error());
    }
    return {};
}

// Whether the file has a row; its content is not read, so a row that no longer decodes can
// still be replaced.
std::expected<bool, DatabaseError> hasFileRow(Database& db, const FileRecord& file)
{
    static const QString sql = QStringLiteral("SELECT 1 FROM \"file\" WHERE ") + byFile();
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind({file.rootID, file.path}); !bound)
        return std::unexpected(bound.error());
    return statement->step();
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
    return ValueStorage::json(anchor.toJson());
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
    return m_db->write([&](Database& db) { return executeEach(db, statements, {rootID}); });
}

Store::Result<void> Store::clearCache()
{
    static const QStringList statements = deletions(cacheTables(), {});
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

Store::Result<void> Store::save(const FolderRecord& record)
{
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
    return m_db->read([](Database& db) { return RecordTable::fetch<FileRecord>(db); });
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

Store::Result<void> Store::save(const FileRecord& record,
                                const std::optional<std::vector<Item>>& items, const QDateTime& now)
{
    // Keys first: a key that cannot be made fails the save before anything is written.
    std::optional<ItemKeys> keys;
    if (items) {
        auto made = itemKeys(*items);
        if (!made) return std::unexpected(made.error());
        keys = std::move(*made);
    }
    // Snoozing is judged by the store's clock as the rows are built, not at `now`.
    const QDateTime rowMoment = m_clock->now();

    return m_db->write([&](Database& db) -> Void {
        auto existed = hasFileRow(db, record);
        if (!existed) return std::unexpected(existed.error());
        if (auto saved = RecordTable::save(db, record); !saved) return saved;
        if (!items) return {};  // no list: only the file row changes
        const FileMarks marks{record, *items, *keys, now, !*existed};
        if (auto done = syncDoneMarks(db, marks); !done) return done;
        if (auto open = syncOpenMarks(db, marks); !open) return open;
        return replaceItems(db, record, *items, rowMoment, m_calendar);
    });
}

Store::Result<void> Store::forget(const QString& rootID, const QString& path)
{
    static const QStringList tables = {QStringLiteral("file"), QStringLiteral("item"),
                                       QStringLiteral("folder"), QStringLiteral("doneSeen"),
                                       QStringLiteral("ideaSeen")};
    static const QStringList wholeRoot = deletions(tables, byRoot());
    // A plain comparison of each stored path's first characters with the path and "/": no
    // pattern characters, so nothing in the path needs escaping.
    static const QStringList underPath =
        deletions(tables, QStringLiteral("\"rootID\" = ? AND (\"path\" = ? OR "
                                         "substr(\"path\", 1, length(?) + 1) = ? || '/')"));
    return m_db->write([&](Database& db) {
        if (path.isEmpty()) return executeEach(db, wholeRoot, {rootID});
        return executeEach(db, underPath, {rootID, path, path, path});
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
    return m_db->write([&](Database& db) -> Void {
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
