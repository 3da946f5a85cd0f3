// The ordered schema migrations of the index database. Each migration is written once and
// never edited: a database file records which identifiers it has run, so changing an old
// migration would leave existing files with a different schema than new ones.
#include "Store/Store.h"

#include "Store/FileFactsCoding.h"
#include "Store/FileRecord.h"
#include "Store/Row.h"
#include "Store/StoreSeeding.h"
#include "Store/StoredItem.h"
#include "Store/StoredItemCoding.h"

namespace quorlen {

namespace {

using Result = std::expected<void, DatabaseError>;

Result run(Database& db, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements) {
        if (auto done = db.execute(QString::fromUtf8(sql)); !done) return done;
    }
    return {};
}

// Every saved event position is forgotten, so each folder is walked in full at its next
// opening and picks up what a newer reader of its files learns.
Result clearEventIDs(Database& db)
{
    return db.execute(QStringLiteral("UPDATE \"rootState\" SET \"eventID\" = NULL"));
}

// A migration that runs one statement.
Migrator::Body single(const char* sql)
{
    return [sql](Database& db) { return run(db, {sql}); };
}

// A migration that runs one statement, then has every folder walked in full again.
Migrator::Body thenRewalk(const char* sql)
{
    return [sql](Database& db) {
        if (auto done = run(db, {sql}); !done) return done;
        return clearEventIDs(db);
    };
}

Result v1(Database& db)
{
    return run(
        db,
        {
            R"(CREATE TABLE "rootState" ("rootID" TEXT PRIMARY KEY NOT NULL, "eventID" INTEGER, "deviceUUID" TEXT, "configHash" BLOB, "configProblems" TEXT NOT NULL, "scannedAt" DATETIME))",
            R"(CREATE TABLE "folder" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "markers" TEXT NOT NULL, "chapterFiles" INTEGER NOT NULL, PRIMARY KEY ("rootID", "path")))",
            R"(CREATE TABLE "file" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "inode" INTEGER NOT NULL, "mtime" DOUBLE NOT NULL, "size" INTEGER NOT NULL, "hash" BLOB, "evicted" BOOLEAN NOT NULL, "shape" TEXT, "reviewedKey" TEXT, "reviewedDay" TEXT, "declaresProject" BOOLEAN NOT NULL, "plan" TEXT, PRIMARY KEY ("rootID", "path")))",
            R"(CREATE TABLE "item" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "line" INTEGER NOT NULL, "kind" TEXT NOT NULL, "status" TEXT NOT NULL, "priority" INTEGER, "focus" BOOLEAN NOT NULL, "snoozed" BOOLEAN NOT NULL, "payload" TEXT NOT NULL))",
            R"(CREATE INDEX "itemByFile" ON "item"("rootID", "path"))",
            R"(CREATE TABLE "project" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "name" TEXT NOT NULL, "signals" TEXT NOT NULL, "lastCommit" DATETIME, "branch" TEXT, "remote" TEXT, PRIMARY KEY ("rootID", "path")))",
            R"(CREATE TABLE "rootGrant" ("rootID" TEXT PRIMARY KEY NOT NULL, "bookmark" BLOB NOT NULL, "path" TEXT NOT NULL, "position" INTEGER NOT NULL, "addedAt" DATETIME NOT NULL))",
            R"(CREATE TABLE "promotion" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, PRIMARY KEY ("rootID", "path")))",
            R"(CREATE TABLE "dismissedSuggestion" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "kind" TEXT NOT NULL, PRIMARY KEY ("rootID", "path", "kind")))",
            R"(CREATE TABLE "tagLink" ("tag" TEXT PRIMARY KEY NOT NULL, "rootID" TEXT, "path" TEXT))",
            R"(CREATE TABLE "driftDoc" ("rootID" TEXT NOT NULL, "projectPath" TEXT NOT NULL, "doc" TEXT NOT NULL, PRIMARY KEY ("rootID", "projectPath")))",
            R"(CREATE TABLE "hiddenHealth" ("rootID" TEXT NOT NULL, "projectPath" TEXT NOT NULL, "check" TEXT NOT NULL, PRIMARY KEY ("rootID", "projectPath", "check")))",
            R"(CREATE TABLE "uiState" ("key" TEXT NOT NULL, "anchor" TEXT NOT NULL, "value" BLOB NOT NULL, PRIMARY KEY ("key", "anchor")))",
            R"(CREATE TABLE "journal" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "original" BLOB NOT NULL, "writtenHash" BLOB, "state" TEXT NOT NULL, "createdAt" DATETIME NOT NULL))",
        });
}

// Rewrites every item payload held as JSON text in the compact form, which a launch reads
// many times faster. A payload that does not read is left as it is: reading it fails as it
// did before.
Result compactPayloads(Database& db)
{
    std::vector<std::pair<qint64, QByteArray>> rewritten;
    {
        auto statement = db.statement(QStringLiteral(
            "SELECT \"id\", \"payload\" FROM \"item\" WHERE typeof(\"payload\") = 'text'"));
        if (!statement) return std::unexpected(statement.error());
        auto read = forEachRow(*statement, [&](const Row& row) {
            auto id = row.integer(u"id");
            auto text = row.text(u"payload");
            if (!id || !text) return;
            if (auto stored = StoredItemCoding::fromJsonText(*text))
                rewritten.emplace_back(*id, StoredItemCoding::toBinary(*stored));
        });
        if (!read) return read;
    }
    const QString update = QStringLiteral("UPDATE \"item\" SET \"payload\" = ? WHERE \"id\" = ?");
    for (auto& [id, bytes] : rewritten)
        if (auto done = db.execute(update, {std::move(bytes), id}); !done) return done;
    return {};
}

// Rewrites the fact columns of every file row (plan, headings, note) held as JSON text in their
// compact forms. A row that does not read is left as it is: reading it fails as it did before.
Result compactFileFacts(Database& db)
{
    struct Rewritten {
        QString rootID;
        QString path;
        SqlValues facts;  // plan, headings, note
    };
    std::vector<Rewritten> rewritten;
    {
        auto statement = db.statement(QStringLiteral(
            "SELECT * FROM \"file\" WHERE typeof(\"plan\") = 'text' OR typeof(\"headings\") = "
            "'text' OR typeof(\"note\") = 'text'"));
        if (!statement) return std::unexpected(statement.error());
        const QStringList& columns = FileRecord::columns();
        const auto at = [&](const char* column) {
            return size_t(columns.indexOf(QLatin1String(column)));
        };
        auto read = forEachRow(*statement, [&](const Row& row) {
            auto record = FileRecord::decode(row);
            if (!record) return;
            auto values = record->encode();
            if (!values) return;
            rewritten.push_back(
                {record->rootID,
                 record->path,
                 {(*values)[at("plan")], (*values)[at("headings")], (*values)[at("note")]}});
        });
        if (!read) return read;
    }
    const QString update = QStringLiteral(
        "UPDATE \"file\" SET \"plan\" = ?, \"headings\" = ?, \"note\" = ? WHERE \"rootID\" = ? "
        "AND \"path\" = ?");
    for (Rewritten& row : rewritten) {
        SqlValues arguments = std::move(row.facts);
        arguments.push_back(std::move(row.rootID));
        arguments.push_back(std::move(row.path));
        if (auto done = db.execute(update, arguments); !done) return done;
    }
    return {};
}

// Rewrites the post facts of every file row held as JSON text in their compact form: nearly
// every note with front matter has them, and a launch reads them all. A row that does not
// read is left as it is: reading it fails as it did before.
Result compactPostFacts(Database& db)
{
    std::vector<std::pair<SqlValues, QByteArray>> rewritten;  // the row's key, its facts
    {
        auto statement = db.statement(QStringLiteral(
            "SELECT \"rootID\", \"path\", \"post\" FROM \"file\" WHERE typeof(\"post\") = "
            "'text'"));
        if (!statement) return std::unexpected(statement.error());
        auto read = forEachRow(*statement, [&](const Row& row) {
            auto rootID = row.text(u"rootID");
            auto path = row.text(u"path");
            auto json = row.json(u"post");
            if (!rootID || !path || !json) return;
            if (auto post = PostFacts::fromJson(*json))
                rewritten.emplace_back(SqlValues{std::move(*rootID), std::move(*path)},
                                       FileFactsCoding::toBinary(*post));
        });
        if (!read) return read;
    }
    const QString update =
        QStringLiteral("UPDATE \"file\" SET \"post\" = ? WHERE \"rootID\" = ? AND \"path\" = ?");
    for (auto& [key, bytes] : rewritten) {
        SqlValues arguments{std::move(bytes)};
        arguments.insert(arguments.end(), key.begin(), key.end());
        if (auto done = db.execute(update, arguments); !done) return done;
    }
    return {};
}

// Rebuilds `table` as `create` makes it (a table named "rebuilt", with the same columns in the
// same order), keeping every row.
Result rebuilt(Database& db, const char* table, const char* create)
{
    const QString name = QString::fromUtf8(table);
    if (auto made = run(db, {create}); !made) return made;
    if (auto copied =
            db.execute(QStringLiteral("INSERT INTO \"rebuilt\" SELECT * FROM \"") + name + u'"');
        !copied)
        return copied;
    if (auto dropped = db.execute(QStringLiteral("DROP TABLE \"") + name + u'"'); !dropped)
        return dropped;
    return db.execute(QStringLiteral("ALTER TABLE \"rebuilt\" RENAME TO \"") + name + u'"');
}

// The tables a walk fills row by row, laid out so each row costs fewer writes: the file rows and
// open marks live in the order of their keys, with no second copy of the key in an index of its
// own, and item rows take the next free number without a counter updated on every insert.
Result leanerRows(Database& db)
{
    if (auto done = rebuilt(
            db, "file",
            R"(CREATE TABLE "rebuilt" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "inode" INTEGER NOT NULL, "mtime" DOUBLE NOT NULL, "size" INTEGER NOT NULL, "hash" BLOB, "evicted" BOOLEAN NOT NULL, "shape" TEXT, "reviewedKey" TEXT, "reviewedDay" TEXT, "declaresProject" BOOLEAN NOT NULL, "plan" TEXT, "post" TEXT, "focusLine" INTEGER, "headings" TEXT, "note" TEXT, PRIMARY KEY ("rootID", "path")) WITHOUT ROWID)");
        !done)
        return done;
    if (auto done = rebuilt(
            db, "ideaSeen",
            R"(CREATE TABLE "rebuilt" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "key" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, "staleSquashed" BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY ("rootID", "path", "key")) WITHOUT ROWID)");
        !done)
        return done;
    if (auto done = rebuilt(
            db, "item",
            R"(CREATE TABLE "rebuilt" ("id" INTEGER PRIMARY KEY, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "line" INTEGER NOT NULL, "kind" TEXT NOT NULL, "status" TEXT NOT NULL, "priority" INTEGER, "focus" BOOLEAN NOT NULL, "snoozed" BOOLEAN NOT NULL, "payload" TEXT NOT NULL))");
        !done)
        return done;
    return run(db, {R"(CREATE INDEX "itemByFile" ON "item"("rootID", "path"))"});
}

// Done marks kept in the order of their files, like the other rows a walk writes: a block's
// marks land on the few pages at the end of the table, where keyed by their anchors (which
// sort by heading) they landed on pages all over it, each written again at every block. The
// key also serves the look-ups by file, which took an index of their own. A mark's anchor
// names its file, so its folder and anchor still name one mark.
Result doneMarksByFile(Database& db)
{
    return run(
        db,
        {
            R"(CREATE TABLE "rebuilt" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "anchor" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, "squashed" BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY ("rootID", "path", "anchor")) WITHOUT ROWID)",
            R"(INSERT INTO "rebuilt" SELECT "rootID", "path", "anchor", "firstSeen", "onFirstRead", "squashed" FROM "doneSeen")",
            R"(DROP TABLE "doneSeen")",
            R"(ALTER TABLE "rebuilt" RENAME TO "doneSeen")",
        });
}

}  // namespace

Migrator Store::migrator(const Clock& clock)
{
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("v1"), v1);
    migrator.registerMigration(
        QStringLiteral("v2: skipped symlinks"),
        single(R"(ALTER TABLE "folder" ADD COLUMN "symlinkedFolders" INTEGER NOT NULL DEFAULT 0)"));
    migrator.registerMigration(QStringLiteral("v3: done seen"), [](Database& db) {
        return run(
            db,
            {
                R"(CREATE TABLE "doneSeen" ("anchor" TEXT PRIMARY KEY NOT NULL, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL))",
                R"(CREATE INDEX "doneSeenByFile" ON "doneSeen"("rootID", "path"))",
            });
    });
    migrator.registerMigration(QStringLiteral("v4: journal"), [](Database& db) {
        return run(
            db,
            {
                R"(DROP TABLE "journal")",
                R"(CREATE TABLE "journal" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "change" INTEGER NOT NULL, "label" TEXT NOT NULL, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "original" BLOB, "originalHash" BLOB, "written" BLOB, "writtenHash" BLOB NOT NULL, "removesFile" BOOLEAN NOT NULL, "createdFolders" TEXT NOT NULL, "undoOf" INTEGER, "state" TEXT NOT NULL, "createdAt" DATETIME NOT NULL))",
                R"(CREATE INDEX "journalByChange" ON "journal"("change"))",
            });
    });
    migrator.registerMigration(QStringLiteral("v5: ideas seen"), [&clock](Database& db) {
        if (auto made = run(
                db,
                {R"(CREATE TABLE "ideaSeen" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "key" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, PRIMARY KEY ("rootID", "path", "key")))"});
            !made)
            return made;
        return StoreSeeding::seedIdeaSeen(db, StoreSeeding::Kinds::ideas, clock.now());
    });
    migrator.registerMigration(
        QStringLiteral("v6: commits"),
        single(R"(ALTER TABLE "project" ADD COLUMN "commits" TEXT NOT NULL DEFAULT '[]')"));
    migrator.registerMigration(QStringLiteral("v7: open items seen"), [&clock](Database& db) {
        return StoreSeeding::seedIdeaSeen(db, StoreSeeding::Kinds::allButIdeas, clock.now());
    });
    migrator.registerMigration(QStringLiteral("v8: posts"),
                               thenRewalk(R"(ALTER TABLE "file" ADD COLUMN "post" TEXT)"));
    migrator.registerMigration(
        QStringLiteral("v9: local commits"),
        single(R"(ALTER TABLE "project" ADD COLUMN "localCommits" INTEGER)"));
    migrator.registerMigration(
        QStringLiteral("v10: squashed"),
        single(R"(ALTER TABLE "doneSeen" ADD COLUMN "squashed" BOOLEAN NOT NULL DEFAULT 0)"));
    migrator.registerMigration(
        QStringLiteral("v11: symlink names"),
        thenRewalk(R"(ALTER TABLE "folder" ADD COLUMN "symlinks" TEXT NOT NULL DEFAULT '[]')"));
    for (const char* identifier :
         {"v12: post fields", "v13: link safety", "v14: testing files", "v15: test files"})
        migrator.registerMigration(QString::fromUtf8(identifier), clearEventIDs);
    migrator.registerMigration(QStringLiteral("v16: file focus"),
                               thenRewalk(R"(ALTER TABLE "file" ADD COLUMN "focusLine" INTEGER)"));
    migrator.registerMigration(QStringLiteral("v17: title focus"), clearEventIDs);
    migrator.registerMigration(QStringLiteral("v18: title focus for Publish"), clearEventIDs);
    migrator.registerMigration(QStringLiteral("v19: section focus"),
                               thenRewalk(R"(ALTER TABLE "file" ADD COLUMN "headings" TEXT)"));
    migrator.registerMigration(QStringLiteral("v20: project start"),
                               single(R"(ALTER TABLE "project" ADD COLUMN "started" DOUBLE)"));
    migrator.registerMigration(QStringLiteral("v21: notes"),
                               thenRewalk(R"(ALTER TABLE "file" ADD COLUMN "note" TEXT)"));
    migrator.registerMigration(
        QStringLiteral("v22: stale squashed"),
        single(R"(ALTER TABLE "ideaSeen" ADD COLUMN "staleSquashed" BOOLEAN NOT NULL DEFAULT 0)"));
    migrator.registerMigration(
        QStringLiteral("v23: project names"),
        single(
            R"(CREATE TABLE "projectName" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "name" TEXT NOT NULL, PRIMARY KEY ("rootID", "path")))"));
    migrator.registerMigration(
        QStringLiteral("v24: earlier project names"),
        single(
            R"(CREATE TABLE "projectEarlierName" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "name" TEXT NOT NULL, "position" INTEGER NOT NULL, PRIMARY KEY ("rootID", "path", "name")))"));
    migrator.registerMigration(
        QStringLiteral("v25: blogs"),
        thenRewalk(
            R"(CREATE TABLE "blog" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, PRIMARY KEY ("rootID", "path")))"));
    // Done marks keyed by folder and anchor: two watched folders holding the same relative file
    // keep marks of their own. A mark is kept under every folder that holds its file, and
    // under the folder it was saved for.
    migrator.registerMigration(QStringLiteral("v26: done seen by folder"), [](Database& db) {
        return run(
            db,
            {
                R"(CREATE TABLE "doneSeenByFolder" ("anchor" TEXT NOT NULL, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, "squashed" BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY ("anchor", "rootID")))",
                R"(INSERT OR IGNORE INTO "doneSeenByFolder" SELECT "doneSeen"."anchor", "file"."rootID", "doneSeen"."path", "doneSeen"."firstSeen", "doneSeen"."onFirstRead", "doneSeen"."squashed" FROM "doneSeen" JOIN "file" ON "file"."path" = "doneSeen"."path")",
                R"(INSERT OR IGNORE INTO "doneSeenByFolder" SELECT "anchor", "rootID", "path", "firstSeen", "onFirstRead", "squashed" FROM "doneSeen")",
                R"(DROP TABLE "doneSeen")",
                R"(ALTER TABLE "doneSeenByFolder" RENAME TO "doneSeen")",
                R"(CREATE INDEX "doneSeenByFile" ON "doneSeen"("rootID", "path"))",
            });
    });
    migrator.registerMigration(QStringLiteral("v27: compact item payloads"), compactPayloads);
    migrator.registerMigration(QStringLiteral("v28: compact file facts"), compactFileFacts);
    migrator.registerMigration(QStringLiteral("v29: leaner rows"), leanerRows);
    migrator.registerMigration(QStringLiteral("v30: done marks by file"), doneMarksByFile);
    migrator.registerMigration(QStringLiteral("v31: compact post facts"), compactPostFacts);
    return migrator;
}

}  // namespace quorlen
