// The store's bulk form: many files' saves in one write block, each statement's text built
// once, every row encoded before the block starts. A one-file save goes through the same code,
// so a walk's blocks leave exactly the rows per-file saves would.
#include "Store/Store.h"

#include "Store/ConnectionCache.h"
#include "Store/DoneSeenRecord.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/IndexLog.h"
#include "Store/ItemRecord.h"
#include "Store/RecordTable.h"
#include "Store/Row.h"
#include "Store/RowBatch.h"
#include "Store/Utf8KeySet.h"
#include "Store/ValueStorage.h"
#include "Text/JsonValue.h"

namespace quorlen {

namespace {

using Void = std::expected<void, DatabaseError>;

const QString& byFile()
{
    static const QString condition = QStringLiteral("\"rootID\" = ? AND \"path\" = ?");
    return condition;
}

QString plainInsert(const QString& table, const QStringList& columns, int rows = 1)
{
    return RecordTable::insertText(QStringLiteral("INSERT INTO "), table, columns, rows);
}

// A statement of many rows that stops on a broken key keeps the rows it inserted before it, where
// a plain insert takes them back, which costs a copy of every page it touches, kept aside for the
// statement's life (on the disk past 64 KB): several pages of 16 KB per statement, written for
// nothing, as a failed statement fails its whole block and the block's transaction is rolled back.
QString insertOrFail(const QString& table, const QStringList& columns, int rows)
{
    return RecordTable::insertText(QStringLiteral("INSERT OR FAIL INTO "), table, columns, rows);
}

QString insertOrIgnore(const QString& table, const QStringList& columns, int rows = 1)
{
    return RecordTable::insertText(QStringLiteral("INSERT OR IGNORE INTO "), table, columns, rows);
}

// Every statement of a block, its text built once; the connection caches the prepared forms.
struct BulkSql {
    QString fileExists = QStringLiteral("SELECT 1 FROM \"file\" WHERE ") + byFile();
    QString insertFile = plainInsert(FileRecord::tableName, FileRecord::columns());
    QString insertFiles = insertOrFail(FileRecord::tableName, FileRecord::columns(), rowBatchRows);
    QString insertItems = insertOrFail(ItemRecord::tableName, ItemRecord::columns(), rowBatchRows);
    QString insertDones =
        insertOrIgnore(DoneSeenRecord::tableName, DoneSeenRecord::columns(), rowBatchRows);
    QString insertSeens =
        insertOrIgnore(IdeaSeenRecord::tableName, IdeaSeenRecord::columns(), rowBatchRows);
    QString updateFile = RecordTable::updateText(FileRecord::tableName, FileRecord::columns(),
                                                 FileRecord::keyColumns());
    QString restampFile = QStringLiteral(
                              "UPDATE \"file\" SET \"inode\" = ?, \"mtime\" = ?, \"size\" = ?, "
                              "\"evicted\" = ? WHERE ") +
                          byFile();
    QString insertItem = plainInsert(ItemRecord::tableName, ItemRecord::columns());
    QString deleteItems = QStringLiteral("DELETE FROM \"item\" WHERE ") + byFile();
    QString insertDone = insertOrIgnore(DoneSeenRecord::tableName, DoneSeenRecord::columns());
    QString seenKeys = QStringLiteral("SELECT \"key\" FROM \"ideaSeen\" WHERE ") + byFile();
    QString insertSeen = insertOrIgnore(IdeaSeenRecord::tableName, IdeaSeenRecord::columns());
    QStringList forgetFile = {QStringLiteral("DELETE FROM \"file\" WHERE ") + byFile(),
                              QStringLiteral("DELETE FROM \"item\" WHERE ") + byFile(),
                              QStringLiteral("DELETE FROM \"doneSeen\" WHERE ") + byFile(),
                              QStringLiteral("DELETE FROM \"ideaSeen\" WHERE ") + byFile()};
    QString stamps = QStringLiteral(
        "SELECT \"path\", \"inode\", \"mtime\", \"size\", \"hash\", \"evicted\" FROM \"file\" "
        "WHERE \"rootID\" = ?");
    QString stampAt = stamps + QStringLiteral(" AND \"path\" = ?");
    QString folderRows = [] {
        QStringList names;
        for (const QString& column : FolderRecord::columns())
            names.append(RecordTable::quoted(column));
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM \"folder\" WHERE \"rootID\" = ?");
    }();
    QString folderRowAt = folderRows + QStringLiteral(" AND \"path\" = ?");
    QString forgetFolder = QStringLiteral("DELETE FROM \"folder\" WHERE ") + byFile();
    QString countAll = QStringLiteral("SELECT COUNT(*) FROM \"file\" WHERE \"rootID\" = ?");
    // The path itself, then what sorts from "path/" up to "path0" ("0" follows "/"): each part
    // a lookup in the table's key, where one test of every stored path's first characters
    // would read all of the folder's rows.
    QString countUnder = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM \"file\" WHERE \"rootID\" = ?1 AND \"path\" = ?2) + "
        "(SELECT COUNT(*) FROM \"file\" WHERE \"rootID\" = ?1 AND \"path\" > ?2 || '/' AND "
        "\"path\" < ?2 || '0') AS \"COUNT(*)\"");

    static const BulkSql& shared()
    {
        static const BulkSql sql;
        return sql;
    }
};

// A stamp row read by position, when every column holds the kind a save writes
// (path, inode, mtime, size, hash, evicted); none otherwise.
std::optional<std::pair<QString, FileStamp>> quickStamp(const Statement& statement)
{
    const SqlValue path = statement.column(0);
    const SqlValue inode = statement.column(1);
    const SqlValue mtime = statement.column(2);
    const SqlValue size = statement.column(3);
    const SqlValue hash = statement.column(4);
    const SqlValue evicted = statement.column(5);
    const auto* pathText = std::get_if<QString>(&path);
    const auto* inodeNumber = std::get_if<qint64>(&inode);
    const auto* mtimeNumber = std::get_if<double>(&mtime);
    const auto* sizeNumber = std::get_if<qint64>(&size);
    const auto* hashBytes = std::get_if<QByteArray>(&hash);
    const auto* evictedNumber = std::get_if<qint64>(&evicted);
    if (!pathText || !inodeNumber || !mtimeNumber || !sizeNumber || !evictedNumber ||
        (!hashBytes && !std::holds_alternative<std::nullptr_t>(hash)))
        return std::nullopt;
    FileStamp stamp;
    stamp.inode = *inodeNumber;
    stamp.mtime = *mtimeNumber;
    stamp.size = *sizeNumber;
    if (hashBytes) stamp.hash = *hashBytes;
    stamp.evicted = *evictedNumber != 0;
    return std::pair{*pathText, std::move(stamp)};
}

// Runs a statement and hands its rows to `visit`.
template <class Visit>
Void eachRow(Database& db, const QString& sql, const SqlValues& arguments, Visit&& visit)
{
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind(arguments); !bound) return bound;
    return forEachRow(*statement, std::forward<Visit>(visit));
}

// Adds the stamp rows a statement gives to `stamps`, by path.
Void readStamps(Database& db, const QString& sql, const SqlValues& arguments,
                QHash<QString, FileStamp>& stamps)
{
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind(arguments); !bound) return bound;
    return forEachRow(*statement, [&](const Row& row) -> Void {
        // Most rows hold exactly the kinds written: read them by position. Any other row goes
        // through the by-name readers, which convert what they can and name what they cannot.
        if (auto quick = quickStamp(*statement)) {
            stamps.insert(std::move(quick->first), std::move(quick->second));
            return {};
        }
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
}

// Whether the file has a row; its content is not read, so a row that no longer decodes can
// still be replaced.
std::expected<bool, DatabaseError> hasFileRow(Database& db, const SqlValues& file)
{
    auto statement = db.statement(BulkSql::shared().fileExists);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind(file); !bound) return std::unexpected(bound.error());
    return statement->step();
}

// The seen marks of a block (done and open ones alike) differ only in their file, their key
// and whether a first reading made them: the rest of their values, the moment above all, is
// encoded once, and every text is kept as the UTF-8 that is bound.
class MarkRows {
public:
    // `keyColumn` names the column that holds a mark's key.
    template <class Mark>
    static std::expected<MarkRows, DatabaseError> make(const QString& rootID, const QDateTime& now,
                                                       QStringView keyColumn)
    {
        MarkRows rows;
        for (const bool firstRead : {false, true}) {
            Mark mark;
            mark.rootID = rootID;
            mark.firstSeen = now;
            mark.onFirstRead = firstRead;
            auto values = mark.encode();
            if (!values) return std::unexpected(values.error());
            rows.m_values[firstRead] = std::move(*values);
        }
        const QStringList& columns = Mark::columns();
        rows.m_pathAt = int(columns.indexOf(u"path"));
        rows.m_keyAt = int(columns.indexOf(keyColumn));
        for (const SqlValue& value : rows.m_values[0]) {
            const auto* text = std::get_if<QString>(&value);
            rows.m_texts.push_back(text ? text->toUtf8() : QByteArray());
        }
        return rows;
    }

    // Inserts, unless it is there, the mark of `path` under `key`.
    Void insert(Statement& statement, QByteArrayView path, QByteArrayView key, bool firstRead) const
    {
        if (auto bound = bind(statement, 1, path, key, firstRead); !bound) return bound;
        auto ran = statement.run();
        statement.reset();
        return ran;
    }

    // Binds the mark's values to the parameters from `first` on.
    Void bind(Statement& statement, int first, QByteArrayView path, QByteArrayView key,
              bool firstRead) const
    {
        const SqlValues& values = m_values[firstRead];
        for (int at = 0; at < int(values.size()); ++at) {
            const int position = first + at;
            Void bound;
            if (at == m_pathAt)
                bound = statement.bindHeldText(position, path);
            else if (at == m_keyAt)
                bound = statement.bindHeldText(position, key);
            else if (std::holds_alternative<QString>(values[size_t(at)]))
                bound = statement.bindHeldText(position, m_texts[size_t(at)]);
            else
                bound = statement.bind(position, values[size_t(at)]);
            if (!bound) return bound;
        }
        return {};
    }

private:
    SqlValues m_values[2];
    std::vector<QByteArray> m_texts;
    int m_pathAt = -1;
    int m_keyAt = -1;
};

// The rows of new files, waiting in their tables' batches (see RowBatch): each points into the
// block's saves, which outlive the batches.
struct FileRow {
    const SqlValues* values;
};
struct ItemRow {
    const PreparedItemRows* rows;
    size_t at;
};
struct MarkRow {
    const MarkRows* marks;
    QByteArrayView path;
    QByteArrayView key;
};

Void bindFile(const FileRow& row, Statement& statement, int first, std::vector<QByteArray>& utf8)
{
    return statement.bindHeldFrom(first, *row.values, utf8);
}

Void bindItem(const ItemRow& row, Statement& statement, int first, std::vector<QByteArray>&)
{
    return row.rows->bindValues(row.at, statement, first);
}

// Marks of new files are made on a first reading.
Void bindMark(const MarkRow& row, Statement& statement, int first, std::vector<QByteArray>&)
{
    return row.marks->bind(statement, first, row.path, row.key, true);
}

// A batch of rows inserted by `one` a row at a time, or `many` a statement's worth at once.
template <class Row>
std::expected<RowBatch<Row>, DatabaseError> batchOf(Database& db, const QString& one,
                                                    const QString& many, int columns,
                                                    typename RowBatch<Row>::Bind bind)
{
    auto single = db.statement(one);
    if (!single) return std::unexpected(single.error());
    auto several = db.statement(many);
    if (!several) return std::unexpected(several.error());
    return RowBatch<Row>(std::move(*single), std::move(*several), columns, bind);
}

// The statements a block's file saves run for every row, taken from the connection once for the
// whole block, with what every mark of the block shares. The rows of new files wait in batches;
// anything else written in the block waits until they are in (`flush`), so every table takes
// its rows in the order per-file saves would have written them.
struct BlockWrite {
    RowBatch<FileRow> files;
    RowBatch<ItemRow> items;
    RowBatch<MarkRow> done;
    RowBatch<MarkRow> seen;
    MarkRows doneMarks;
    MarkRows seenMarks;
    std::vector<QByteArray> paths;      // the UTF-8 of the waiting marks' paths
    std::vector<QByteArray> fileTexts;  // the UTF-8 a file row's texts are bound from

    static std::expected<BlockWrite, DatabaseError> make(Database& db, const QString& rootID,
                                                         const QDateTime& now)
    {
        const BulkSql& sql = BulkSql::shared();
        auto files = batchOf<FileRow>(db, sql.insertFile, sql.insertFiles,
                                      int(FileRecord::columns().size()), bindFile);
        if (!files) return std::unexpected(files.error());
        auto items = batchOf<ItemRow>(db, sql.insertItem, sql.insertItems,
                                      int(ItemRecord::columns().size()), bindItem);
        if (!items) return std::unexpected(items.error());
        auto done = batchOf<MarkRow>(db, sql.insertDone, sql.insertDones,
                                     int(DoneSeenRecord::columns().size()), bindMark);
        if (!done) return std::unexpected(done.error());
        auto seen = batchOf<MarkRow>(db, sql.insertSeen, sql.insertSeens,
                                     int(IdeaSeenRecord::columns().size()), bindMark);
        if (!seen) return std::unexpected(seen.error());
        auto doneMarks = MarkRows::make<DoneSeenRecord>(rootID, now, u"anchor");
        if (!doneMarks) return std::unexpected(doneMarks.error());
        auto seenMarks = MarkRows::make<IdeaSeenRecord>(rootID, now, u"key");
        if (!seenMarks) return std::unexpected(seenMarks.error());
        return BlockWrite{std::move(*files),
                          std::move(*items),
                          std::move(*done),
                          std::move(*seen),
                          std::move(*doneMarks),
                          std::move(*seenMarks),
                          {},
                          {}};
    }

    // Inserts every waiting row.
    Void flush()
    {
        for (auto* batch : {&done, &seen}) {
            if (auto flushed = batch->flush(); !flushed) return flushed;
        }
        if (auto flushed = files.flush(); !flushed) return flushed;
        if (auto flushed = items.flush(); !flushed) return flushed;
        paths.clear();
        return {};
    }
};

Void runOnce(Statement& statement, const SqlValues& values)
{
    if (auto bound = statement.bind(values); !bound) return bound;
    auto ran = statement.run();
    statement.reset();
    return ran;
}

// Inserts a file's item rows, each bound straight from its packed bytes, once no row waits.
Void insertItems(BlockWrite& write, const PreparedItemRows& items)
{
    Statement& insert = write.items.single();
    for (size_t i = 0; i < items.size(); ++i) {
        if (auto bound = items.bindValues(i, insert); !bound) return bound;
        auto ran = insert.run();
        insert.reset();
        if (!ran) return ran;
    }
    return {};
}

// A file with no stored row: its rows are inserted as they come, with no reads first. A key met
// twice in the file is inserted once (the second insert finds it there).
//
// They wait in the block's batches, the saves they point into living as long as the block. A
// big file's rows are compressed, and a row read may unpack over the texts of the one before:
// those are inserted one by one, after every row waiting.
Void writeNewFile(BlockWrite& write, const FileSave& save, const QString& path)
{
    const bool batched = !save.items || save.items->heldInPlace();
    if (!batched) {
        if (auto flushed = write.flush(); !flushed) return flushed;
    }
    write.paths.push_back(path.toUtf8());
    const QByteArrayView pathText = write.paths.back();
    if (batched) {
        if (auto added = write.files.add({&save.values}); !added) return added;
    } else {
        // The row's values live through the step, so SQLite need not copy them.
        Statement& insert = write.files.single();
        if (auto bound = insert.bindHeld(save.values, write.fileTexts); !bound) return bound;
        auto ran = insert.run();
        insert.reset();
        if (!ran) return ran;
    }
    if (!save.items) return {};
    const PreparedItemRows& items = *save.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const PreparedItemRows::KeyTexts keys = items.keyTexts(i);
        const MarkRows& marks = keys.doneKey ? write.doneMarks : write.seenMarks;
        const QByteArrayView key = keys.doneKey ? *keys.doneKey : keys.seenKey;
        RowBatch<MarkRow>& batch = keys.doneKey ? write.done : write.seen;
        auto marked = batched ? batch.add({&marks, pathText, key})
                              : marks.insert(batch.single(), pathText, key, true);
        if (!marked) return marked;
    }
    if (!batched) return insertItems(write, items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (auto added = write.items.add({&items, i}); !added) return added;
    }
    return {};
}

Void writeFile(Database& db, BlockWrite& write, const FileSave& save, const QDateTime& now)
{
    const BulkSql& sql = BulkSql::shared();
    const SqlValues file = {save.rootID, save.path};

    // A file the caller knows to be new takes plain inserts with no reads first; otherwise
    // only whether its row exists is asked, never its content.
    bool isNew = save.isNew;
    if (!isNew) {
        // What this reads and writes comes after every row waiting.
        if (auto flushed = write.flush(); !flushed) return flushed;
        auto existed = hasFileRow(db, file);
        if (!existed) return std::unexpected(existed.error());
        isNew = !*existed;
    }
    if (isNew) return writeNewFile(write, save, save.path);
    SqlValues arguments = save.values;
    arguments.insert(arguments.end(), file.begin(), file.end());
    if (auto done = db.execute(sql.updateFile, arguments); !done) return done;
    if (!save.items) return {};
    const PreparedItemRows& items = *save.items;

    // The file's keys as the UTF-8 its rows hold, and what is learnt of each beside it by its
    // number: a big file's keys are not held again as UTF-16 strings in hash sets.
    Utf8KeySet doneKeys;
    Utf8KeySet openKeys;
    for (size_t i = 0; i < items.size(); ++i) {
        const PreparedItemRows::KeyTexts item = items.keyTexts(i);
        if (item.doneKey)
            doneKeys.add(*item.doneKey);
        else
            openKeys.add(item.seenKey);
    }
    doneKeys.seal();
    openKeys.seal();

    // Done marks: keep those still done, delete the rest, remembering each vanished mark under
    // its seen key so an item that only moved keeps its dates.
    std::vector<bool> storedDone(doneKeys.size());
    QHash<QString, DoneSeenRecord> vanished;
    auto rows = RecordTable::fetch<DoneSeenRecord>(db, byFile(), file);
    if (!rows) return std::unexpected(rows.error());
    for (const DoneSeenRecord& row : *rows) {
        if (const auto at = doneKeys.find(row.anchor.toUtf8())) {
            storedDone[*at] = true;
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
                             << save.path;
        if (auto deleted =
                RecordTable::deleteKey<DoneSeenRecord>(db, {row.rootID, row.path, row.anchor});
            !deleted)
            return deleted;
    }
    // A done key met twice in the file is inserted once.
    std::vector<bool> inserted(doneKeys.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const PreparedItemRows::KeyTexts item = items.keyTexts(i);
        if (!item.doneKey) continue;
        const size_t at = *doneKeys.find(*item.doneKey);
        if (storedDone[at] || inserted[at]) continue;
        inserted[at] = true;
        DoneSeenRecord mark{
            QString::fromUtf8(*item.doneKey), save.rootID, save.path, now, false, false};
        auto earlier = vanished.constFind(QString::fromUtf8(item.seenKey));
        if (earlier != vanished.constEnd()) {
            mark.firstSeen = earlier->firstSeen;
            mark.onFirstRead = earlier->onFirstRead;
            mark.squashed = earlier->squashed;
        }
        auto values = mark.encode();
        if (!values) return std::unexpected(values.error());
        if (auto done = runOnce(write.done.single(), *values); !done) return done;
    }

    // Open marks: keep those still open, delete the rest, add the new ones.
    std::vector<bool> storedOpen(openKeys.size());
    QStringList stale;
    auto read = eachRow(db, sql.seenKeys, file, [&](const Row& row) -> Void {
        auto key = row.text(u"key");
        if (!key) return std::unexpected(key.error());
        if (const auto at = openKeys.find(key->toUtf8()))
            storedOpen[*at] = true;
        else
            stale.append(*key);
        return {};
    });
    if (!read) return read;
    for (const QString& key : stale) {
        if (auto deleted =
                RecordTable::deleteKey<IdeaSeenRecord>(db, {save.rootID, save.path, key});
            !deleted)
            return deleted;
    }
    const QByteArray path = save.path.toUtf8();
    for (size_t at = 0; at < openKeys.size(); ++at) {
        if (storedOpen[at]) continue;
        if (auto done = write.seenMarks.insert(write.seen.single(), path, openKeys.at(at), false);
            !done)
            return done;
    }

    // Item rows are replaced whole.
    if (auto cleared = db.execute(sql.deleteItems, file); !cleared) return cleared;
    return insertItems(write, items);
}

}  // namespace

Store::Result<void> Store::save(const FileRecord& record,
                                const std::optional<std::vector<Item>>& items, const QDateTime& now)
{
    auto prepared = FileSave::make(record, items, false, m_clock->now(), m_calendar);
    if (!prepared) return std::unexpected(prepared.error());
    WriteBlock block;
    block.rootID = record.rootID;
    block.files.push_back(std::move(*prepared));
    return save(block, now);
}

std::expected<FileSave, DatabaseError> Store::prepare(FileRecord record,
                                                      std::optional<std::vector<Item>> items,
                                                      bool isNew, const QDateTime& moment) const
{
    return FileSave::make(std::move(record), std::move(items), isNew, moment, m_calendar);
}

Store::Result<void> Store::save(const WriteBlock& block, const QDateTime& now)
{
    const BulkSql& sql = BulkSql::shared();
    if (!block.folders.empty() || !block.forgetFolders.isEmpty()) layoutWritten();
    return m_db->writeRederivable([&](Database& db) -> Void {
        for (const FolderRecord& folder : block.folders) {
            if (auto done = RecordTable::save(db, folder); !done) return done;
        }
        if (!block.files.empty()) {
            auto write = BlockWrite::make(db, block.rootID, now);
            if (!write) return std::unexpected(write.error());
            for (const FileSave& file : block.files) {
                if (auto done = writeFile(db, *write, file, now); !done) return done;
            }
            if (auto flushed = write->flush(); !flushed) return flushed;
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
        for (const QString& path : block.forgetFolders) {
            if (auto done = db.execute(sql.forgetFolder, {block.rootID, path}); !done) return done;
        }
        return {};
    });
}

Store::Result<QHash<QString, FileStamp>> Store::fileStamps(const QString& rootID)
{
    const BulkSql& sql = BulkSql::shared();
    return m_db->read([&](Database& db) -> Result<QHash<QString, FileStamp>> {
        QHash<QString, FileStamp> stamps;
        // Room for every row up front: growing a table of many thousands rehashes it often.
        auto counted = eachRow(db, sql.countAll, {rootID}, [&](const Row& row) -> Void {
            if (auto count = row.integer(u"COUNT(*)")) stamps.reserve(qsizetype(*count));
            return {};
        });
        if (!counted) return std::unexpected(counted.error());
        // The scan passes every page of the folder's file rows through the connection's cache,
        // and the walk that asks needs none of them again, so a full cache would sit beside the
        // stamps (the saves that follow read the few pages they touch again).
        auto read = ConnectionCache::runWith(db, ConnectionCache::scanning, [&] {
            return readStamps(db, sql.stamps, {rootID}, stamps);
        });
        if (!read) return std::unexpected(read.error());
        return stamps;
    });
}

Store::Result<QHash<QString, FileStamp>> Store::fileStamps(const QString& rootID,
                                                           const QStringList& paths)
{
    const BulkSql& sql = BulkSql::shared();
    return m_db->read([&](Database& db) -> Result<QHash<QString, FileStamp>> {
        QHash<QString, FileStamp> stamps;
        stamps.reserve(paths.size());
        for (const QString& path : paths) {
            if (auto read = readStamps(db, sql.stampAt, {rootID, path}, stamps); !read)
                return std::unexpected(read.error());
        }
        return stamps;
    });
}

Store::Result<QHash<QString, SqlValues>> Store::folderRows(const QString& rootID)
{
    const BulkSql& sql = BulkSql::shared();
    static const auto pathColumn = int(FolderRecord::columns().indexOf(u"path"));
    return m_db->read([&](Database& db) -> Result<QHash<QString, SqlValues>> {
        QHash<QString, SqlValues> rows;
        auto statement = db.statement(sql.folderRows);
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind({rootID}); !bound) return std::unexpected(bound.error());
        auto read = forEachRow(*statement, [&](const Row&) -> Void {
            SqlValues values;
            const int count = statement->columnCount();
            values.reserve(std::size_t(count));
            for (int i = 0; i < count; ++i) values.push_back(statement->column(i));
            const auto* path = std::get_if<QString>(&values[std::size_t(pathColumn)]);
            if (!path)
                return std::unexpected(DatabaseError::decoding(
                    QStringLiteral("a folder row whose path is not a text")));
            rows.insert(*path, std::move(values));
            return {};
        });
        if (!read) return std::unexpected(read.error());
        return rows;
    });
}

Store::Result<QHash<QString, SqlValues>> Store::folderRows(const QString& rootID,
                                                           const QStringList& paths)
{
    const BulkSql& sql = BulkSql::shared();
    static const auto pathColumn = std::size_t(FolderRecord::columns().indexOf(u"path"));
    return m_db->read([&](Database& db) -> Result<QHash<QString, SqlValues>> {
        QHash<QString, SqlValues> rows;
        for (const QString& path : paths) {
            // Taken from the connection's cache for each path: it comes back reset.
            auto statement = db.statement(sql.folderRowAt);
            if (!statement) return std::unexpected(statement.error());
            if (auto bound = statement->bind({rootID, path}); !bound)
                return std::unexpected(bound.error());
            auto read = forEachRow(*statement, [&](const Row&) -> Void {
                SqlValues values;
                const int count = statement->columnCount();
                values.reserve(std::size_t(count));
                for (int i = 0; i < count; ++i) values.push_back(statement->column(i));
                if (std::holds_alternative<QString>(values[pathColumn]))
                    rows.insert(path, std::move(values));
                return {};
            });
            if (!read) return std::unexpected(read.error());
        }
        return rows;
    });
}

Store::Result<qint64> Store::fileCount(const QString& rootID, const QString& path)
{
    return m_db->read([&](Database& db) -> Result<qint64> {
        const BulkSql& sql = BulkSql::shared();
        qint64 count = 0;
        auto read = eachRow(db, path.isEmpty() ? sql.countAll : sql.countUnder,
                            path.isEmpty() ? SqlValues{rootID} : SqlValues{rootID, path},
                            [&](const Row& row) -> Void {
                                auto counted = row.integer(u"COUNT(*)");
                                if (!counted) return std::unexpected(counted.error());
                                count = *counted;
                                return {};
                            });
        if (!read) return std::unexpected(read.error());
        return count;
    });
}

}  // namespace quorlen
