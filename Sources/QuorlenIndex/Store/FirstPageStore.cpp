/*
 * Builds a reduced SQLite copy of the index by attaching a new file to a connection on the index
 * and replaying the main schema into it. `keep` drives the work: it writes to a ".part" file
 * inside one transaction, then swaps that file in for the previous copy. `fill` makes each table,
 * copies its rows, and makes the indexes last, with the two table lists deciding what is filtered
 * or skipped. `open` and `forget` work on the finished copy.
 */
#include "Store/FirstPageStore.h"

#include "Store/Database.h"
#include "Store/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Must match the name spelled out in the ATTACH and DETACH statements in `keep`.
const QString kSchema = u"firstPage"_s;

// Doubles inner quotes, so a"b becomes "a""b". The name is copied first because `replace` edits in
// place.
QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// The statement that made a table or an index in the main database, made in the copy instead.
QString inCopy(const QString& sql)
{
    // The schema name goes right after the matched head: "CREATE INDEX x ON item(path)" becomes
    // "CREATE INDEX firstPage.x ON item(path)". SQLite then looks for the table in the index's own
    // schema, so the ON part stays as it is.
    static const QRegularExpression head(
        uR"(^\s*CREATE\s+(TABLE|UNIQUE\s+INDEX|INDEX)\s+(IF\s+NOT\s+EXISTS\s+)?)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = head.match(sql);
    // Other statements, such as CREATE VIRTUAL TABLE, give an empty string, which `fill` skips.
    if (!found.hasMatch()) return {};
    return sql.left(found.capturedEnd()) + kSchema + u'.' + sql.mid(found.capturedEnd());
}

using Result = FirstPageStore::Result<void>;

Result fill(Database& db, const std::vector<RootPath>& files)
{
    struct Made {
        QString type, name, sql;
    };
    std::vector<Made> schema;
    {
        // The sort key is 0 for tables and 1 for indexes, so each table exists before its indexes.
        // Indexes with no SQL are those SQLite makes itself for constraints; they come back with
        // the CREATE TABLE.
        auto rows = db.statement(
            u"SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND "
            u"type IN ('table', 'index') AND name NOT LIKE 'sqlite_%' ORDER BY type = 'index'"_s);
        if (!rows) return std::unexpected(rows.error());
        for (;;) {
            auto step = rows->step();
            if (!step) return std::unexpected(step.error());
            if (!*step) break;
            schema.push_back(Made{std::get<QString>(rows->column(0)),
                                  std::get<QString>(rows->column(1)),
                                  std::get<QString>(rows->column(2))});
        }
    }
    if (auto made = db.execute(u"CREATE TEMP TABLE firstPageFiles (rootID TEXT, path TEXT)"_s);
        !made)
        return made;
    for (const RootPath& file : files)
        if (auto added = db.execute(u"INSERT INTO temp.firstPageFiles VALUES (?, ?)"_s,
                                    {file.root, file.path});
            !added)
            return added;
    for (const Made& made : schema) {
        if (made.type == u"table"_s && FirstPageStore::leftOut().contains(made.name)) continue;
        if (made.type == u"index"_s) {
            // An index of a table left out is left out with it.
            bool ofLeftOut = false;
            for (const QString& table : FirstPageStore::leftOut())
                ofLeftOut = ofLeftOut || made.sql.contains(u"ON "_s + quoted(table)) ||
                            made.sql.contains(u"ON "_s + table + u'(');
            if (ofLeftOut) continue;
        }
        const QString create = inCopy(made.sql);
        if (create.isEmpty()) continue;
        if (auto created = db.execute(create); !created) return created;
        if (made.type != u"table"_s) continue;
        // `SELECT *` lines up because the copy was made from the same CREATE text, so its columns
        // have the same order.
        QString copy = u"INSERT INTO %1.%2 SELECT * FROM main.%2"_s.arg(kSchema, quoted(made.name));
        // With no files chosen, these tables are still created but stay empty.
        if (FirstPageStore::perFileTables().contains(made.name))
            copy += u" WHERE (rootID, path) IN (SELECT rootID, path FROM temp.firstPageFiles)"_s;
        if (auto copied = db.execute(copy); !copied) return copied;
    }
    return {};
}

}  // namespace

// A table listed here must have `rootID` and `path` columns, as `fill` filters on the pair.
const QStringList& FirstPageStore::perFileTables()
{
    static const QStringList tables{u"file"_s, u"item"_s, u"doneSeen"_s, u"ideaSeen"_s};
    return tables;
}

const QStringList& FirstPageStore::leftOut()
{
    static const QStringList tables{u"journal"_s};
    return tables;
}

FirstPageStore::Result<void> FirstPageStore::keep(const QString& indexPath, const QString& path,
                                                  const std::vector<RootPath>& files)
{
    const QString part = path + u".part"_s;
    // A part file left by an interrupted run would already hold tables, and the CREATE statements
    // would fail on them.
    QFile::remove(part);
    const auto write = [&]() -> Result<void> {
        auto opened = Database::open(indexPath);
        if (!opened) return std::unexpected(opened.error());
        Database& db = **opened;
        // The index's own connection may be committing a block meanwhile: the copy waits its
        // turn rather than failing.
        if (auto waits = db.execute(u"PRAGMA busy_timeout = 5000"_s); !waits) return waits;
        // SQLite refuses to attach or detach inside a transaction, so both stand outside BEGIN and
        // COMMIT.
        if (auto attached = db.execute(u"ATTACH DATABASE ? AS firstPage"_s, {part}); !attached)
            return attached;
        // One transaction spans all the reads, so the copied tables show the index at a single
        // moment.
        Result<void> result = db.execute(u"BEGIN"_s);
        if (result) result = fill(db, files);
        if (result)
            result = db.execute(u"COMMIT"_s);
        else
            (void)db.execute(u"ROLLBACK"_s);
        // A failed detach is reported only when nothing failed earlier, so the first error is the
        // one returned.
        if (auto detached = db.execute(u"DETACH DATABASE firstPage"_s); !detached && result)
            result = detached;
        return result;
    };
    const Result<void> written = write();
    if (!written) {
        QFile::remove(part);
        return written;
    }
    // Moved into place whole: a launch reads the old copy or this one. A log left beside the
    // old copy must not be read as the new one's.
    forget(path);
    // `QFile::rename` does not overwrite, so the old copy has to be gone by now.
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return std::unexpected(DatabaseError{
            DatabaseError::Kind::fileSystem, 0, u"Couldn't keep the first page: "_s + path, {}});
    }
    return {};
}

FirstPageStore::Result<std::unique_ptr<Store>> FirstPageStore::open(const QString& path)
{
    // A missing copy is a success holding a null pointer, so callers must test the pointer as well
    // as the result.
    if (!QFileInfo::exists(path)) return std::unique_ptr<Store>();
    return Store::open(path);
}

void FirstPageStore::forget(const QString& path)
{
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s}) QFile::remove(path + suffix);
}

}  // namespace quorlen
