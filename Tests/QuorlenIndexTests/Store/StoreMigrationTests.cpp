/*
 * Takes index databases from an earlier schema to the last one and checks what becomes of their
 * rows. The upgrade tests share a path: openedUpTo runs the migrator to a named step, raw SQL
 * plants rows in that step's schema, the queue's scope ends, and Store::open on the same path runs
 * the remaining steps. Results are then read by raw SQL for the stored type and by the store's own
 * calls for the meaning. Fresh files, in-memory stores and paths that cannot be opened are covered
 * as well.
 */
#include "Store/FileRecord.h"
#include "Store/Store.h"
#include "Store/StoredItem.h"
#include "Store/StoredItemCoding.h"
#include "Store/ValueStorage.h"
#include "StoreTestSupport.h"

#include "Support/FixedClock.h"
#include "Support/Fixtures.h"

#include <QTemporaryDir>

#include <QTimeZone>
#include <algorithm>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace quorlen::test;

namespace {

// These are the exact strings recorded in appliedMigration, so both their text and their order are
// compared. Slices serve as expected histories: mid(0, 7) ends with "v7: open items seen". A
// migration added to the migrator needs its entry here at the same position, or the checks of a
// full history fail.
const QStringList allIdentifiers = {
    "v1",
    "v2: skipped symlinks",
    "v3: done seen",
    "v4: journal",
    "v5: ideas seen",
    "v6: commits",
    "v7: open items seen",
    "v8: posts",
    "v9: local commits",
    "v10: squashed",
    "v11: symlink names",
    "v12: post fields",
    "v13: link safety",
    "v14: testing files",
    "v15: test files",
    "v16: file focus",
    "v17: title focus",
    "v18: title focus for Publish",
    "v19: section focus",
    "v20: project start",
    "v21: notes",
    "v22: stale squashed",
    "v23: project names",
    "v24: earlier project names",
    "v25: blogs",
    "v26: done seen by folder",
    "v27: compact item payloads",
    "v28: compact file facts",
    "v29: leaner rows",
    "v30: done marks by file",
    "v31: compact post facts",
};

// The day is fixed and in UTC, so a stored date such as '2026-03-05 10:00:00.000' comes out the
// same whatever time zone the machine is in.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 5), QTime(hour, minute), QTimeZone::utc());
}

// Sorting by rowid gives the order in which the steps were recorded. Sorting by the text would put
// "v10" before "v2".
QStringList applied(DatabaseQueue& queue)
{
    QStringList identifiers;
    for (const SqlValues& row :
         query(queue, QStringLiteral("SELECT identifier FROM appliedMigration ORDER BY rowid")))
        identifiers.append(std::get<QString>(row[0]));
    return identifiers;
}

// A database stopped after `last`, as an older version of the app would have left it.
std::unique_ptr<DatabaseQueue> openedUpTo(const QString& path, const QString& last,
                                          const Clock& clock)
{
    // The queue is opened directly because Store::open would run the migrations through to the
    // last. DatabaseQueue::open by itself runs none.
    auto queue = DatabaseQueue::open(path);
    EXPECT_TRUE(queue.has_value());
    // A function that returns a value cannot use ASSERT, so a failed open is handed back as null
    // and the caller's ASSERT_NE ends the test.
    if (!queue) return nullptr;
    auto migrated = Store::migrator(clock).migrate(**queue, last);
    EXPECT_TRUE(migrated.has_value()) << migrated.error().description().toStdString();
    // The caller takes ownership. Callers hold the queue in an inner block so that the database is
    // closed before Store::open opens the same path.
    return std::move(*queue);
}

// Builds an item in the JSON text form that the older schemas store. The text goes into both the
// item and its anchor, so heading and text together decide the item's seen key, while a different
// neighbours value changes the anchor but not that key.
QString payload(const QString& kind, const QString& status, const QString& text,
                std::optional<QString> heading, quint64 neighbours = 7)
{
    StoredItem stored;
    stored.line = 3;
    stored.text = text;
    stored.kind = kind;
    stored.status = status;
    stored.source = QStringLiteral("taskFile:checkbox-list");
    stored.form = QStringLiteral("checkbox");
    // The anchor's path differs from the paths of the rows the payload is put in. A mark seeded
    // under "a.md" therefore shows that the path came from the row, not from the anchor.
    stored.anchor = Anchor{QStringLiteral("elsewhere.md"), text, std::move(heading), neighbours};
    return *ValueStorage::json(stored.toJson());
}

// The status column is written as 'open' whatever the payload says, so a test can tell which of
// the two a migration goes by. Columns are named rather than given by position, which lets the
// same statement work on the schemas at v4 and v26 and on the last one.
void insertItem(DatabaseQueue& queue, const QString& path, const QString& kind, const QString& json)
{
    execute(queue,
            QStringLiteral("INSERT INTO item (rootID, path, line, kind, status, priority, focus, "
                           "snoozed, payload) VALUES ('R', ?, 3, ?, 'open', NULL, 0, 0, ?)"),
            {path, kind, json});
}

}  // namespace

TEST(StoreMigrations, RegisteredInOrder)
{
    // Compares the registration itself, with no database involved, so a step that is out of place
    // shows up here apart from any failure in its SQL.
    EXPECT_EQ(Store::migrator().identifiers(), allIdentifiers);
}

TEST(StoreMigrations, FreshFileHasTheFinalSchema)
{
    QTemporaryDir dir;
    // Neither "Quorlen" nor "sub" exists in the temporary folder, so opening has to create both
    // before the database file can be made.
    const QString path = dir.filePath(QStringLiteral("Quorlen/sub/index.sqlite"));
    auto store = Store::open(path);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    // The fixtures hold the expected columns and schema as text. A migration that alters the final
    // schema needs them updated along with it.
    EXPECT_EQ(columnText((*store)->db()), readFixture(QStringLiteral("Store/index-columns.txt")));
    EXPECT_EQ(schemaText((*store)->db()), readFixture(QStringLiteral("Store/index-schema.txt")));
    EXPECT_EQ(applied((*store)->db()), allIdentifiers);
}

TEST(StoreMigrations, ReopeningRunsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    {
        // The block closes the first store before the file is opened a second time. The row is
        // planted after the migrations have finished, so only a repeated step could change it.
        auto store = Store::open(path);
        ASSERT_TRUE(store.has_value());
        execute((*store)->db(), QStringLiteral("INSERT INTO rootState (rootID, eventID, "
                                               "configProblems) VALUES ('R', 42, '[]')"));
    }
    auto store = Store::open(path);
    ASSERT_TRUE(store.has_value());
    // A migration that clears event ids would have run again otherwise.
    auto rows = query((*store)->db(), QStringLiteral("SELECT eventID FROM rootState"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], SqlValue(qint64(42)));
    EXPECT_EQ(applied((*store)->db()), allIdentifiers);
    EXPECT_EQ(schemaText((*store)->db()), readFixture(QStringLiteral("Store/index-schema.txt")));
}

TEST(StoreMigrations, UnknownRecordedIdentifiersAreIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    {
        FixedClock clock(at(9));
        // The file stops at v25 so that the open below still has steps to run. The unknown name
        // must neither fail the open nor be taken to mean that the file is up to date.
        auto queue = openedUpTo(path, QStringLiteral("v25: blogs"), clock);
        ASSERT_NE(queue, nullptr);
        execute(*queue, QStringLiteral("INSERT INTO appliedMigration VALUES ('v99: future')"));
    }
    EXPECT_TRUE(Store::open(path).has_value());
}

TEST(StoreMigrations, FileAtV7UpgradesToTheLast)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    {
        auto queue = openedUpTo(path, QStringLiteral("v7: open items seen"), clock);
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(applied(*queue), allIdentifiers.mid(0, 7));
        // Both roots start with an event id. The steps after v7 clear them, and the count of two
        // NULLs below checks that this reaches each root and not just one.
        execute(*queue, QStringLiteral("INSERT INTO rootState (rootID, eventID, configProblems) "
                                       "VALUES ('R', 42, '[]'), ('S', 7, '[]')"));
        // At v7 a folder has a number of symlinked folders but no list of their names. The number
        // 2 has to survive next to the list that a later step adds.
        execute(*queue, QStringLiteral("INSERT INTO folder (rootID, path, markers, chapterFiles, "
                                       "symlinkedFolders) VALUES ('R', 'a', '[]', 0, 2)"));
        execute(*queue, QStringLiteral("INSERT INTO file (rootID, path, inode, mtime, size, hash, "
                                       "evicted, shape, reviewedKey, reviewedDay, declaresProject, "
                                       "plan) VALUES ('R', 'a.md', 1, 2.5, 3, NULL, 0, NULL, NULL, "
                                       "NULL, 0, NULL)"));
        // These values go in by position and so fit the table as it stands at v7, with five
        // columns. Later steps add a column for the squashed flag and change the key.
        execute(*queue, QStringLiteral("INSERT INTO doneSeen VALUES ('k', 'R', 'a.md', "
                                       "'2026-01-01 00:00:00.000', 1)"));
        execute(*queue, QStringLiteral("INSERT INTO ideaSeen VALUES ('R', 'a.md', 'k', "
                                       "'2026-01-01 00:00:00.000', 1)"));
        execute(*queue, QStringLiteral("INSERT INTO project (rootID, path, name, signals, commits) "
                                       "VALUES ('R', '', 'p', '[]', '[]')"));
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    DatabaseQueue& db = (*store)->db();
    EXPECT_EQ(applied(db), allIdentifiers);
    EXPECT_EQ(schemaText(db), readFixture(QStringLiteral("Store/index-schema.txt")));
    EXPECT_EQ(
        query(db, QStringLiteral("SELECT count(*) FROM rootState WHERE eventID IS NULL"))[0][0],
        SqlValue(qint64(2)));
    // The old number is kept and the new column starts as an empty JSON list, so a row from before
    // the step can be read like one written after it.
    EXPECT_EQ(query(db, QStringLiteral("SELECT symlinkedFolders, symlinks FROM folder"))[0],
              (SqlValues{qint64(2), QStringLiteral("[]")}));
    // The file a.md exists under R alone, so giving the marks a folder in their key leaves this
    // one a single row. Its new flag starts at 0.
    EXPECT_EQ(query(db, QStringLiteral("SELECT squashed FROM doneSeen"))[0][0],
              SqlValue(qint64(0)));
    EXPECT_EQ(query(db, QStringLiteral("SELECT staleSquashed FROM ideaSeen"))[0][0],
              SqlValue(qint64(0)));
    // Facts that did not exist at v7 stay NULL on old rows: nothing is made up for them.
    EXPECT_EQ(query(db, QStringLiteral("SELECT post, focusLine, headings, note FROM file"))[0],
              (SqlValues{nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(query(db, QStringLiteral("SELECT localCommits, started FROM project"))[0],
              (SqlValues{nullptr, nullptr}));
    // Tables that came after v7 must exist and be empty, since the old file holds nothing to fill
    // them from.
    for (const char* table : {"projectName", "projectEarlierName", "blog"}) {
        EXPECT_EQ(query(db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))[0][0],
                  SqlValue(qint64(0)));
    }
}

// Done marks move from a key of the anchor alone to the folder and the anchor: each mark is
// kept under every folder holding its file, and under its own folder when none does.
TEST(StoreMigrations, DoneMarksAreKeptUnderEveryFolderHoldingTheirFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    {
        auto queue = openedUpTo(path, QStringLiteral("v25: blogs"), clock);
        ASSERT_NE(queue, nullptr);
        // Both roots hold an a.md while neither holds gone.md, which gives the two cases of the
        // step: a mark to be copied to a second folder and a mark whose file is not stored.
        for (const char* root : {"R", "S"}) {
            execute(*queue, QStringLiteral("INSERT INTO file (rootID, path, inode, mtime, size, "
                                           "evicted, declaresProject) VALUES ('%1', 'a.md', 1, "
                                           "2.5, 3, 0, 0)")
                                .arg(QLatin1String(root)));
        }
        // The mark 'k' has both flags set and 'g' has neither, so a flag lost or swapped between
        // marks during the copy shows. The six values go in by position and fit the table at v25.
        execute(*queue, QStringLiteral("INSERT INTO doneSeen VALUES ('k', 'R', 'a.md', "
                                       "'2026-01-01 00:00:00.000', 1, 1), ('g', 'R', 'gone.md', "
                                       "'2026-01-02 00:00:00.000', 0, 0)"));
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    // Two marks become three. 'k' was recorded under R and now stands under R and S with the same
    // flags, and 'g' stays under R, the folder it was recorded with.
    EXPECT_EQ(
        query((*store)->db(), QStringLiteral("SELECT rootID, anchor, path, onFirstRead, "
                                             "squashed FROM doneSeen ORDER BY rootID, anchor")),
        (std::vector<SqlValues>{
            {QStringLiteral("R"), QStringLiteral("g"), QStringLiteral("gone.md"), qint64(0),
             qint64(0)},
            {QStringLiteral("R"), QStringLiteral("k"), QStringLiteral("a.md"), qint64(1),
             qint64(1)},
            {QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a.md"), qint64(1),
             qint64(1)},
        }));
    // The same three marks must also come out of the store's own read, which looks them up by
    // folder and anchor together.
    const auto marks = *(*store)->doneSeen();
    EXPECT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks.contains(Store::DoneKey{QStringLiteral("S"), QStringLiteral("k")}));
}

TEST(StoreMigrations, SeedingIdeaSeenFromOpenItems)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    {
        // At v4 the table of idea marks does not exist yet, so whatever it holds after the open
        // was seeded from these items.
        auto queue = openedUpTo(path, QStringLiteral("v4: journal"), clock);
        ASSERT_NE(queue, nullptr);
        insertItem(*queue, "a.md", "idea", payload("idea", "open", "Fly", QStringLiteral("Plans")));
        // The payload says done although the row's status column says 'open'. No mark is expected
        // for it, so seeding has to go by the payload.
        insertItem(*queue, "a.md", "idea",
                   payload("idea", "done", "Swim", QStringLiteral("Plans")));
        insertItem(*queue, "a.md", "todo",
                   payload("todo", "open", "Walk", QStringLiteral("Plans")));
        // The same heading and text again: one mark.
        insertItem(*queue, "a.md", "todo",
                   payload("todo", "open", "Walk", QStringLiteral("Plans"), 9));
        insertItem(*queue, "b.md", "bug", payload("bug", "open", "Crash", std::nullopt));
        // A source word this version does not know: the item cannot be rebuilt.
        QString unknown = payload("todo", "open", "Odd", std::nullopt);
        // Cutting the word after the colon leaves valid JSON with a source that cannot be read.
        // Such an item is passed over and the open succeeds, unlike text that is not JSON at all,
        // which fails the migration.
        unknown.replace(QStringLiteral("taskFile:checkbox-list"), QStringLiteral("taskFile:"));
        insertItem(*queue, "b.md", "todo", unknown);
    }
    // Both seeding migrations run during this open and date their marks by its clock.
    clock.set(at(10));
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    const auto rows =
        query((*store)->db(), QStringLiteral("SELECT rootID, path, key, firstSeen, onFirstRead, "
                                             "staleSquashed FROM ideaSeen ORDER BY path, key"));
    // A seen key is the heading, this separator character and the text joined together.
    const QString separator(QChar(0x1F));
    // Six items give three marks: Fly, Walk and Crash. Swim is done, the second Walk has the key
    // of the first, and Odd cannot be rebuilt.
    ASSERT_EQ(rows.size(), 3u);
    // The hour is 10, the clock's value during the open, and not 9, when the older steps ran.
    // Seeded marks count as made on the first read, with the stale flag unset.
    EXPECT_EQ(rows[0],
              (SqlValues{QStringLiteral("R"), QStringLiteral("a.md"),
                         QStringLiteral("Plans") + separator + QStringLiteral("Fly"),
                         QStringLiteral("2026-03-05 10:00:00.000"), qint64(1), qint64(0)}));
    EXPECT_EQ(rows[1][2], SqlValue(QStringLiteral("Plans") + separator + QStringLiteral("Walk")));
    // Without a heading the key still begins with the separator, so the part before it is empty
    // rather than left out.
    EXPECT_EQ(rows[2][2], SqlValue(separator + QStringLiteral("Crash")));
}

TEST(StoreMigrations, UnreadablePayloadFailsTheMigrationAndItRunsAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    {
        auto queue = openedUpTo(path, QStringLiteral("v4: journal"), clock);
        ASSERT_NE(queue, nullptr);
        // This is not JSON, so the step that seeds marks from payloads cannot go on, and the whole
        // open has to report an error.
        insertItem(*queue, "a.md", "idea", QStringLiteral("{not json"));
    }
    auto failed = Store::open(path, clock);
    ASSERT_FALSE(failed.has_value());
    {
        // The file is opened without the migrator to see what the failed attempt left behind. The
        // history still ends at v4.
        auto queue = DatabaseQueue::open(path);
        ASSERT_TRUE(queue.has_value());
        EXPECT_EQ(applied(**queue), allIdentifiers.mid(0, 4));
        // The failing step must leave no table behind either. If it did, running the step again
        // would meet a table that is already there.
        EXPECT_TRUE(
            query(**queue, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'ideaSeen'"))
                .empty());
        // With the unreadable row gone, the next open can repeat the failed step and carry on to
        // the last.
        execute(**queue, QStringLiteral("DELETE FROM item"));
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(applied((*store)->db()), allIdentifiers);
}

// Item payloads saved as JSON text are rewritten in the compact form and read back the same;
// one that does not read is left as it was, and a JSON row written later still reads.
TEST(StoreMigrations, JsonItemPayloadsBecomeCompactAndReadTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    // Starts from a parsed payload and then fills in the members that payload() leaves unset, so
    // that the compact form is tried with them present. The neighbours value has all 64 bits set,
    // which neither a signed 64-bit number nor a double can hold exactly.
    StoredItem full = *StoredItemCoding::fromJsonText(
        payload(QStringLiteral("todo"), QStringLiteral("open"), QStringLiteral("Grüße #p1"),
                QStringLiteral("Plans"), 0xFFFFFFFFFFFFFFFFull));
    // The range counts UTF-16 units with the end excluded. In "Grüße #p1" the # is at 6 and the
    // text ends at 9; counted in UTF-8 bytes it would be 8 to 11, because ü and ß take two bytes
    // each.
    full.tags = {{QStringLiteral("p1"), 6, 9}};
    full.inheritedTags = {{QStringLiteral("work"), 0, 5}};
    full.section = QStringLiteral("Plans");
    full.childLines = {4, 5};
    full.block = std::vector<qint64>{3, 5};
    full.patternText = QStringLiteral("Grüße");
    const QStringList texts = {
        payload(QStringLiteral("idea"), QStringLiteral("open"), QStringLiteral("Fly"),
                QStringLiteral("Plans")),
        payload(QStringLiteral("bug"), QStringLiteral("done"), QStringLiteral("Crash"),
                std::nullopt),
        *ValueStorage::json(full.toJson()),
    };
    {
        // Stops one step before the payloads are made compact, so the rows planted here are JSON
        // text when the open reaches that step.
        auto queue = openedUpTo(path, QStringLiteral("v26: done seen by folder"), clock);
        ASSERT_NE(queue, nullptr);
        for (const QString& text : texts) insertItem(*queue, "a.md", "todo", text);
        insertItem(*queue, "b.md", "todo", QStringLiteral("{not json"));
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    DatabaseQueue& db = (*store)->db();
    EXPECT_EQ(applied(db), allIdentifiers);
    std::vector<SqlValues> kinds;
    for (const char* kind : {"blob", "blob", "blob", "text"})
        kinds.push_back({QString::fromLatin1(kind)});
    // Ids follow the order of insertion: the three readable payloads became blobs, and the
    // unreadable one in b.md is still text. That row does not fail the open.
    EXPECT_EQ(query(db, QStringLiteral("SELECT typeof(payload) FROM item ORDER BY id")), kinds);

    execute(db, QStringLiteral("DELETE FROM item WHERE path = 'b.md'"));
    // This row arrives after the last migration and stays JSON text, so the read below has to take
    // both forms from one table.
    insertItem(db, "c.md", "todo", texts[0]);
    auto records = (*store)->itemRecords(std::nullopt);
    ASSERT_TRUE(records.has_value()) << records.error().description().toStdString();
    ASSERT_EQ(records->size(), 4u);
    // The rows of a.md share a line, so their order among themselves is not given.
    std::vector<StoredItem> read;
    for (const ItemRecord& record : *records) read.push_back(record.payload);
    for (const QString& text : texts)
        EXPECT_EQ(std::ranges::count(read.begin(), read.begin() + 3,
                                     *StoredItemCoding::fromJsonText(text)),
                  1);
    // Compares against the item as it was built above, not against a copy parsed from its JSON, so
    // a member lost on the way into the JSON would be noticed too.
    EXPECT_EQ(std::ranges::count(read, full), 1);
    EXPECT_EQ(read[3], *StoredItemCoding::fromJsonText(texts[0]));
}

TEST(StoreMigrations, JournalRowsGoAtV4)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    {
        // v3 is the step just before the one that empties the journal, so the pending row is in
        // place when that step runs.
        auto queue = openedUpTo(path, QStringLiteral("v3: done seen"), clock);
        ASSERT_NE(queue, nullptr);
        execute(*queue, QStringLiteral("INSERT INTO journal (rootID, path, original, writtenHash, "
                                       "state, createdAt) VALUES ('R', 'a.md', x'00', NULL, "
                                       "'pending', '2026-01-01 00:00:00.000')"));
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(query((*store)->db(), QStringLiteral("SELECT count(*) FROM journal"))[0][0],
              SqlValue(qint64(0)));
}

TEST(StoreMigrations, InMemoryStoresAreIndependent)
{
    // Both stores are alive at the same time. If they shared one in-memory database, the row added
    // through the first would be counted in the second.
    auto first = Store::openInMemory();
    auto second = Store::openInMemory();
    ASSERT_TRUE(first.has_value() && second.has_value());
    execute((*first)->db(), QStringLiteral("INSERT INTO promotion VALUES ('R', 'a')"));
    EXPECT_EQ(query((*second)->db(), QStringLiteral("SELECT count(*) FROM promotion"))[0][0],
              SqlValue(qint64(0)));
    EXPECT_EQ(applied((*second)->db()), allIdentifiers);
}

TEST(StoreMigrations, NotADatabaseFailsToOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes do not begin with SQLite's header. The file must not be empty, because SQLite
    // takes an empty file for a new database and would open it.
    file.write(QByteArray(4096, 'x'));
    file.close();
    auto store = Store::open(path);
    ASSERT_FALSE(store.has_value());
    EXPECT_EQ(store.error().kind, DatabaseError::Kind::sqlite);
    // SQLite may put further detail in the higher bits of a result code, so the low byte is
    // compared to get the primary code.
    EXPECT_EQ(store.error().code & 0xff, 26);  // SQLITE_NOTADB
}

TEST(StoreMigrations, FolderThatCannotBeMadeFails)
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so the folder cannot be created. The
    // error must be of the file system kind and not an SQLite one.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto store = Store::open(dir.filePath(QStringLiteral("blocker/index.sqlite")));
    ASSERT_FALSE(store.has_value());
    EXPECT_EQ(store.error().kind, DatabaseError::Kind::fileSystem);
}

// A file row's plan, headings and note saved as JSON text are rewritten in their compact forms
// and read back the same; a row whose facts do not read is left as it was, and a JSON row
// written later still reads.
TEST(StoreMigrations, JsonFileFactsBecomeCompactAndReadTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    FileRecord full;
    full.rootID = QStringLiteral("R");
    full.path = QStringLiteral("a.md");
    full.inode = 1;
    full.mtime = 2.5;
    full.size = 3;
    // The facts cover text beyond ASCII, zeros, a negative number and an empty title, values that
    // a compact number or text form could get wrong.
    full.plan = std::vector<PlanPhaseRecord>{{QStringLiteral("Grüße"), 2, 1, 3},
                                             {QStringLiteral("Two"), 9, 0, 0}};
    full.headings = std::vector<SectionFocus::Heading>{{4, 2, QStringLiteral("Intro"), true, 9},
                                                       {-1, 6, QString(), false, 0}};
    full.note = NoteFacts{QStringLiteral("N"), true, QStringLiteral("working"), true};
    FileRecord bare = full;
    bare.path = QStringLiteral("b.md");
    // An empty plan differs from a missing one: it must come back as an empty list, while the
    // missing headings stay NULL. The note is present with its optional members unset.
    bare.plan = std::vector<PlanPhaseRecord>{};
    bare.headings = std::nullopt;
    bare.note = NoteFacts{std::nullopt, false, std::nullopt, std::nullopt};
    // The inode, mtime and size written here are the 1, 2.5 and 3 set on the record above. They
    // have to agree, because whole records are compared after the read.
    const auto insertFile = [](DatabaseQueue& queue, const FileRecord& file,
                               const SqlValues& facts) {
        execute(queue,
                QStringLiteral("INSERT INTO file (rootID, path, inode, mtime, size, evicted, "
                               "declaresProject, plan, headings, note) VALUES (?, ?, 1, 2.5, 3, 0, "
                               "0, ?, ?, ?)"),
                {file.rootID, file.path, facts[0], facts[1], facts[2]});
    };
    // Gives the three facts as JSON text in the order insertFile binds them: plan, headings, note.
    // A fact that is missing becomes SQL NULL, not the JSON text "null".
    const auto json = [](const FileRecord& file) {
        const auto text = [](const std::optional<JsonValue>& value) -> SqlValue {
            if (!value) return nullptr;
            return *ValueStorage::json(*value);
        };
        std::optional<JsonValue> headings;
        if (file.headings) {
            JsonValue::Array array;
            for (const SectionFocus::Heading& heading : *file.headings)
                array.push_back(heading.toJson());
            headings = JsonValue(std::move(array));
        }
        return SqlValues{
            text(file.plan ? std::optional(PlanPhaseRecord::toJson(*file.plan)) : std::nullopt),
            text(headings), text(file.note ? std::optional(file.note->toJson()) : std::nullopt)};
    };
    FileRecord broken = full;
    broken.path = QStringLiteral("c.md");
    {
        auto queue = openedUpTo(path, QStringLiteral("v27: compact item payloads"), clock);
        ASSERT_NE(queue, nullptr);
        insertFile(*queue, full, json(full));
        insertFile(*queue, bare, json(bare));
        SqlValues unreadable = json(broken);
        // Only the headings are damaged; the plan and the note would read. The row must still keep
        // its three facts as text, so a row is rewritten whole or not at all.
        unreadable[1] = QStringLiteral("[{not json");
        insertFile(*queue, broken, unreadable);
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    DatabaseQueue& db = (*store)->db();
    EXPECT_EQ(applied(db), allIdentifiers);
    const auto kinds = [](std::initializer_list<const char*> names) {
        SqlValues values;
        for (const char* name : names) values.push_back(QString::fromLatin1(name));
        return values;
    };
    // By path: a.md has three blobs, b.md has blobs around its missing headings, and c.md is
    // untouched.
    EXPECT_EQ(
        query(db, QStringLiteral("SELECT typeof(plan), typeof(headings), typeof(note) FROM "
                                 "file ORDER BY path")),
        (std::vector<SqlValues>{kinds({"blob", "blob", "blob"}), kinds({"blob", "null", "blob"}),
                                kinds({"text", "text", "text"})}));
    for (const FileRecord& file : {full, bare}) {
        const auto read = (*store)->file(file.rootID, file.path);
        ASSERT_TRUE(read.has_value() && read->has_value());
        EXPECT_EQ(**read, file);
    }
    // Reading the damaged row is an error. It does not pass for a file that is not stored, which
    // would be an empty optional inside a successful result.
    EXPECT_FALSE((*store)->file(broken.rootID, broken.path).has_value());

    FileRecord later = full;
    later.path = QStringLiteral("d.md");
    // Written as JSON after the migrations have finished, so nothing rewrites it and the read has
    // to accept the older form.
    insertFile(db, later, json(later));
    const auto read = (*store)->file(later.rootID, later.path);
    ASSERT_TRUE(read.has_value() && read->has_value());
    EXPECT_EQ(**read, later);
}

// Post facts kept as JSON text are rewritten in their compact form and read back the same, each
// optional member present or not; a row whose facts do not read is left as it was.
TEST(StoreMigrations, JsonPostFactsBecomeCompactAndReadTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    FixedClock clock(at(9));
    // Every optional member gets a value here, including a field with an empty text and, below, a
    // list with no entries.
    PostFacts full(QStringLiteral("Grüße"), QStringLiteral("2026-03-05"), true,
                   QStringLiteral("the intro"),
                   std::map<QString, QString>{{QStringLiteral("url"), QStringLiteral("/a/")},
                                              {QStringLiteral("empty"), QString()}});
    full.titleFocus = true;
    full.published = false;
    full.lists = std::map<QString, QStringList>{
        {QStringLiteral("tags"), {QStringLiteral("one"), QStringLiteral("zwei")}},
        {QStringLiteral("none"), {}}};
    // The maps are present but empty and the texts are missing. The compact form must keep an
    // empty map apart from one that is not there, which c.md has.
    PostFacts emptyMaps(std::nullopt, std::nullopt, false, std::nullopt,
                        std::map<QString, QString>{});
    emptyMaps.lists = std::map<QString, QStringList>{};
    emptyMaps.published = true;
    const std::vector<std::pair<QString, PostFacts>> posts = {
        {QStringLiteral("a.md"), full},
        {QStringLiteral("b.md"), emptyMaps},
        {QStringLiteral("c.md"), PostFacts()},
    };
    const auto insertFile = [](DatabaseQueue& queue, const QString& file, const SqlValue& post) {
        execute(queue,
                QStringLiteral("INSERT INTO file (rootID, path, inode, mtime, size, evicted, "
                               "declaresProject, post) VALUES ('R', ?, 1, 2.5, 3, 0, 0, ?)"),
                {file, post});
    };
    {
        auto queue = openedUpTo(path, QStringLiteral("v30: done marks by file"), clock);
        ASSERT_NE(queue, nullptr);
        // The first three rows are stored as JSON one step before the compact form comes in.
        for (const auto& [file, post] : posts)
            insertFile(*queue, file, *ValueStorage::json(post.toJson()));
        // Valid JSON that does not read as post facts, so the step has to leave the row as text
        // and go on with the others.
        insertFile(*queue, QStringLiteral("d.md"), QStringLiteral("{\"title\":\"no draft\"}"));
        // A file without post facts has NULL here, which must stay NULL and not turn into an
        // encoding of empty facts.
        insertFile(*queue, QStringLiteral("e.md"), nullptr);
    }
    auto store = Store::open(path, clock);
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    DatabaseQueue& db = (*store)->db();
    EXPECT_EQ(applied(db), allIdentifiers);
    std::vector<SqlValues> kinds;
    for (const char* kind : {"blob", "blob", "blob", "text", "null"})
        kinds.push_back({QString::fromLatin1(kind)});
    EXPECT_EQ(query(db, QStringLiteral("SELECT typeof(post) FROM file ORDER BY path")), kinds);
    for (const auto& [file, post] : posts) {
        // Adds the file's name to any failure inside the loop, since the checks read the same for
        // each of the three.
        SCOPED_TRACE(file.toStdString());
        const auto read = (*store)->file(QStringLiteral("R"), file);
        ASSERT_TRUE(read.has_value() && read->has_value());
        EXPECT_EQ((*read)->post, post);
    }
    // The two rows without compact facts differ on reading: the unreadable text in d.md is an
    // error, while the NULL in e.md gives a record with no post.
    EXPECT_FALSE((*store)->file(QStringLiteral("R"), QStringLiteral("d.md")).has_value());
    const auto none = (*store)->file(QStringLiteral("R"), QStringLiteral("e.md"));
    ASSERT_TRUE(none.has_value() && none->has_value());
    EXPECT_EQ((*none)->post, std::nullopt);
}
