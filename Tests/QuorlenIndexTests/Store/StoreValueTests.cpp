/*
 * Checks how store values survive the trip to SQLite and back. Records are encoded to rows,
 * written through the database queue, looked at as raw column values and decoded again, while
 * items also travel as JSON and as a compact binary payload. Tests that need a database open their
 * own store in memory, so no rows pass from one test to another. The helpers at the top insert and
 * fetch records of a given type, and two templates compare a record type with its table. The
 * payload tests also compare text buffer addresses, because sharing memory between rows is part of
 * what they hold the coding to.
 */
#include "Store/CompactReader.h"
#include "Store/CompactWriter.h"
#include "Store/DatabaseQueue.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/DoneSeenRecord.h"
#include "Store/DriftDocRecord.h"
#include "Store/FileFactsCoding.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/HiddenHealthRecord.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/ItemRecord.h"
#include "Store/JournalRecord.h"
#include "Store/ProjectEarlierNameRecord.h"
#include "Store/ProjectNameRecord.h"
#include "Store/ProjectRecord.h"
#include "Store/PromotionRecord.h"
#include "Store/RecordTable.h"
#include "Store/RootStateRecord.h"
#include "Store/Store.h"
#include "Store/StoredItem.h"
#include "Store/StoredItemCoding.h"
#include "Store/TagLinkRecord.h"
#include "Store/UIStateRecord.h"
#include "Store/ValueStorage.h"
#include "StoreTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// Reads all records of type R. An error is reported with its description and gives an empty list,
// so the caller runs on and its own comparison may fail as well. It uses EXPECT because the ASSERT
// macros return without a value and cannot stand in a function that returns one.
template <class R>
std::vector<R> fetchAll(Store& store)
{
    auto records = store.db().read([](Database& db) { return RecordTable::fetch<R>(db); });
    EXPECT_TRUE(records.has_value())
        << (records ? "" : records.error().description().toStdString());
    return records ? *records : std::vector<R>();
}

// Hands the outcome back instead of checking it here, since some tests want the new row id and
// others want the error of a refused insert.
template <class R>
std::expected<qint64, DatabaseError> insert(Store& store, const R& record)
{
    return store.db().write([&](Database& db) { return RecordTable::insert(db, record); });
}

// A pending journal entry whose id is empty, so that the table assigns one on insert. The members
// are set by position, so a change to their order in JournalRecord must be followed here.
JournalRecord journal(qint64 change)
{
    return JournalRecord{std::nullopt,
                         change,
                         QStringLiteral("Edit"),
                         QStringLiteral("R"),
                         QStringLiteral("a.md"),
                         std::nullopt,
                         std::nullopt,
                         QByteArray("new"),
                         QByteArray(32, '\x01'),
                         false,
                         {QStringLiteral("docs/new")},
                         std::nullopt,
                         JournalRecord::State::pending,
                         QDateTime(QDate(2026, 3, 5), QTime(9, 5, 3, 250), QTimeZone::utc())};
}

// Moments that differ by minute alone, so that each sample record can carry a time of its own. The
// minute must be from 0 to 59, or QTime is invalid.
QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 3, 5), QTime(9, minute, 3, 250), QTimeZone::utc());
}

// The record's column list is the table's: same names, same order, same primary key.
template <class R>
void expectColumnsAreTheTables(DatabaseQueue& queue)
{
    // Names come in table order. Key columns are collected in a map by their place in the key,
    // because a primary key may list its columns in another order than the table does.
    QStringList names;
    std::map<qint64, QString> keyByPosition;
    for (const SqlValues& row : query(
             queue, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {R::tableName})) {
        names.append(std::get<QString>(row[0]));
        // SQLite reports pk as 0 for a column outside the primary key and as 1, 2 and so on for
        // the columns in it, so 0 must be skipped.
        if (const qint64 position = std::get<qint64>(row[1]); position > 0)
            keyByPosition.emplace(position, std::get<QString>(row[0]));
    }
    QStringList keys;
    for (const auto& [position, name] : keyByPosition) keys.append(name);
    const QString comma = QStringLiteral(", ");
    EXPECT_EQ(R::columns().join(comma), names.join(comma)) << R::tableName.toStdString();
    EXPECT_EQ(R::keyColumns().join(comma), keys.join(comma)) << R::tableName.toStdString();
    // A default record must encode too, and to one value per column. This ties encode() to the
    // column list by count, while the order of the values is checked by
    // expectStoredColumnByColumn.
    auto encoded = R().encode();
    ASSERT_TRUE(encoded.has_value()) << R::tableName.toStdString();
    EXPECT_EQ(qsizetype(encoded->size()), names.size()) << R::tableName.toStdString();
}

// Each encoded value lands in the column named with it, and the row reads back as the record.
// The sample records give every column a value no other column of the same kind has, so two
// columns swapped would show.
template <class R>
void expectStoredColumnByColumn(const R& record)
{
    // A new store for each record means that the table holds one row, so the queries below need no
    // WHERE clause. A failing ASSERT leaves just this helper, and the calling test goes on to its
    // next record.
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    const std::string table = R::tableName.toStdString();
    ASSERT_TRUE(insert(*store, record).has_value()) << table;
    const auto encodedRow = record.encode();
    ASSERT_TRUE(encodedRow.has_value()) << table;
    const SqlValues& encoded = *encodedRow;
    // Each column is selected alone by its name, so the value compared comes from the column of
    // that name and not from a position that the encoder and decoder could both have wrong.
    for (qsizetype i = 0; i < R::columns().size(); ++i) {
        const QString& column = R::columns()[i];
        const auto rows =
            query(store->db(), QStringLiteral("SELECT ") + RecordTable::quoted(column) +
                                   QStringLiteral(" FROM ") + RecordTable::quoted(R::tableName));
        ASSERT_EQ(rows.size(), 1u) << table;
        EXPECT_EQ(rows[0][0], encoded[std::size_t(i)]) << table << "." << column.toStdString();
    }
    // The checks above cover writing. Reading the whole record back covers decoding, which could
    // still assign two columns to the wrong members.
    EXPECT_EQ(fetchAll<R>(*store), std::vector<R>{record}) << table;
}

}  // namespace

// A file record is held once per indexed file: a post's front-matter facts, which few files
// have, take a pointer's room in the others, and a copy of a record owns its own facts.
TEST(StoreValues, FileRecordKeepsAPostsFactsOutOfLine)
{
    // Fails at compile time if the facts are ever stored inside the record again, which would make
    // each FileRecord larger whether it has them or not.
    static_assert(sizeof(FileRecord::post) == sizeof(void*));
    FileRecord file;
    file.post = PostFacts(QStringLiteral("T"), QStringLiteral("2024-01-02"), true, std::nullopt,
                          std::nullopt);
    FileRecord copy = file;
    // The write goes through the copy's pointer. If both records pointed at the same facts, the
    // draft flag of the first would turn false as well.
    copy.post->draft = false;
    EXPECT_TRUE(file.post->draft);
    EXPECT_NE(copy, file);
    // Clearing the facts of the copy must likewise leave those of the first record in place.
    copy.post = std::nullopt;
    EXPECT_FALSE(copy.post.has_value());
    EXPECT_TRUE(file.post.has_value());
}

// Stored times have one fixed form in UTC, whatever zone the QDateTime carries, so the same moment
// gives the same text.
TEST(StoreValues, DatesAreUtcTextWithMilliseconds)
{
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 5, 3, 250), QTimeZone::utc());
    EXPECT_EQ(ValueStorage::dateText(moment), QStringLiteral("2026-03-05 09:05:03.250"));
    // An offset of 3600 seconds makes the local time 10:05:03.250, yet the text must still say
    // 09:05:03.250. Writing the local time without converting would be an hour off.
    EXPECT_EQ(ValueStorage::dateText(moment.toTimeZone(QTimeZone(3600))),
              QStringLiteral("2026-03-05 09:05:03.250"));
    EXPECT_EQ(ValueStorage::parseDate(QStringLiteral("2026-03-05 09:05:03.250")), moment);
    // Text without a fraction is accepted and means .000, which is the sample moment less its 250
    // milliseconds.
    EXPECT_EQ(ValueStorage::parseDate(QStringLiteral("2026-03-05 09:05:03")),
              moment.addMSecs(-250));
    // Text that is no date gives an empty result rather than an invalid QDateTime that a caller
    // might go on to use.
    EXPECT_FALSE(ValueStorage::parseDate(QStringLiteral("yesterday")).has_value());
}

// The exact text matters here, not just its meaning, because other tests compare stored JSON
// columns with literal strings.
TEST(StoreValues, JsonEscapesSlashesAndRefusesNonFiniteNumbers)
{
    EXPECT_EQ(*ValueStorage::json(ValueStorage::stringArray({QStringLiteral("docs/new")})),
              QStringLiteral("[\"docs\\/new\"]"));
    EXPECT_EQ(*ValueStorage::json(ValueStorage::stringArray({})), QStringLiteral("[]"));
    // JSON has no way to write infinity, so the value must be refused with an encoding error
    // instead of being stored as something that reads back differently.
    auto refused =
        ValueStorage::json(ValueStorage::numberArray({std::numeric_limits<double>::infinity()}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, DatabaseError::Kind::encoding);
}

// Anchor keys are JSON with the members in alphabetical order and slashes escaped. Equal anchors
// must give equal text, so a change to that form would stop new keys from matching ones already
// stored.
TEST(StoreValues, AnchorKeys)
{
    // The neighbours value is the largest that 64 unsigned bits hold. Passing it through a double
    // or a signed integer would change its digits in the key. The missing heading must leave no
    // member behind in the JSON.
    Anchor anchor{QStringLiteral("notes/a.md"), QStringLiteral("Ship it"), std::nullopt,
                  18446744073709551615ull};
    EXPECT_EQ(*Store::anchorKey(anchor),
              QStringLiteral(
                  R"({"neighbours":18446744073709551615,"path":"notes\/a.md","text":"Ship it"})"));
    anchor.heading = QStringLiteral("Ünïcode");
    EXPECT_EQ(
        *Store::anchorKey(anchor),
        QStringLiteral(
            R"({"heading":"Ünïcode","neighbours":18446744073709551615,"path":"notes\/a.md","text":"Ship it"})"));
    // Two anchors with the same path, heading and text are still told apart by their neighbours.
    Anchor other = anchor;
    other.neighbours = 1;
    EXPECT_NE(*Store::anchorKey(anchor), *Store::anchorKey(other));
    // The seen key joins heading and text with the separator U+001F. A missing heading leaves its
    // side empty but keeps the separator, and neither the path "a" nor the neighbours value 0
    // appears in the key.
    EXPECT_EQ(Store::seenKey(Anchor{QStringLiteral("a"), QStringLiteral("x"), std::nullopt, 0}),
              QString(QChar(0x1F)) + QStringLiteral("x"));
}

// Looks at the raw columns before decoding, because a wrong stored form that the reader happens to
// undo would pass a plain round trip.
TEST(StoreValues, JournalRecordRoundTripAndStoredForms)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    const JournalRecord record = journal(1);
    auto id = insert(*store, record);
    ASSERT_TRUE(id.has_value());
    const auto rows =
        query(store->db(),
              QStringLiteral(
                  "SELECT removesFile, createdFolders, createdAt, state, original FROM journal"));
    // The flag is stored as the integer 0, the folder list as JSON text, the state as a word and
    // the missing original as NULL.
    EXPECT_EQ(rows[0], (SqlValues{qint64(0), QStringLiteral("[\"docs\\/new\"]"),
                                  QStringLiteral("2026-03-05 09:05:03.250"),
                                  QStringLiteral("pending"), nullptr}));
    const auto read = fetchAll<JournalRecord>(*store);
    ASSERT_EQ(read.size(), 1u);
    // The inserted record had no id, so the one the insert returned is filled in before the
    // comparison.
    JournalRecord expected = record;
    expected.id = *id;
    EXPECT_EQ(read[0], expected);
}

// A journal id must go on meaning the same entry after that entry is deleted, so ids keep rising.
TEST(StoreValues, JournalIdsAreNeverReused)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    const auto firstId = insert(*store, journal(1));
    const auto secondId = insert(*store, journal(2));
    ASSERT_TRUE(firstId.has_value() && secondId.has_value());
    const qint64 first = *firstId;
    const qint64 second = *secondId;
    EXPECT_GT(second, first);
    // The row with the highest id is the one deleted. SQLite by default gives a new row the
    // highest present id plus one, which would hand the second id out again, so deleting the first
    // row would prove nothing.
    execute(store->db(), QStringLiteral("DELETE FROM journal WHERE id = ?"), {second});
    const auto third = insert(*store, journal(3));
    ASSERT_TRUE(third.has_value());
    EXPECT_GT(*third, second);
}

// A row that cannot be decoded must fail the whole read with a decoding error, rather than being
// skipped or filled with defaults.
TEST(StoreValues, UnreadableRowsFailTheRead)
{
    // The name is printed on failure, since the loop runs the same checks for each row.
    struct Case {
        const char* name;
        const char* sql;
    };
    // The rows are written as plain SQL because the record's own encoder has no way to produce
    // them. Each spoils one column and keeps the others readable, so the error can come from that
    // column alone.
    const Case cases[] = {
        {"unknown journal state",
         "INSERT INTO journal (change, label, rootID, path, writtenHash, removesFile, "
         "createdFolders, "
         "state, createdAt) VALUES (1, 'x', 'R', 'a', x'00', 0, '[]', 'done', '2026-03-05 "
         "09:05:03.250')"},
        {"time that is no time",
         "INSERT INTO journal (change, label, rootID, path, writtenHash, removesFile, "
         "createdFolders, "
         "state, createdAt) VALUES (1, 'x', 'R', 'a', x'00', 0, '[]', 'pending', 'soon')"},
        {"list that is no JSON",
         "INSERT INTO journal (change, label, rootID, path, writtenHash, removesFile, "
         "createdFolders, "
         "state, createdAt) VALUES (1, 'x', 'R', 'a', x'00', 0, '[oops', 'pending', '2026-03-05 "
         "09:05:03.250')"},
    };
    // Each case needs its own store: the fetch reads the whole table, so a bad row left from an
    // earlier case would fail the later ones by itself.
    for (const Case& c : cases) {
        auto store = memoryStore();
        ASSERT_NE(store, nullptr);
        execute(store->db(), QString::fromUtf8(c.sql));
        auto read =
            store->db().read([](Database& db) { return RecordTable::fetch<JournalRecord>(db); });
        ASSERT_FALSE(read.has_value()) << c.name;
        EXPECT_EQ(read.error().kind, DatabaseError::Kind::decoding) << c.name;
    }
}

// Covers a project with nothing known from git, a row that leaves the later columns out, and a
// record that cannot be encoded.
TEST(StoreValues, ProjectWithoutGitFactsAndOldRows)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    ProjectRecord record{QStringLiteral("R"), QString(),   QStringLiteral("Site"), {},
                         std::nullopt,        {},          std::nullopt,           std::nullopt,
                         std::nullopt,        std::nullopt};
    ASSERT_TRUE(insert(*store, record).has_value());
    // Empty lists are stored as the text "[]" and missing single values as NULL, so the two stay
    // apart in the table.
    EXPECT_EQ(query(store->db(), QStringLiteral("SELECT signals, lastCommit, commits, branch, "
                                                "remote, localCommits, started FROM project"))[0],
              (SqlValues{QStringLiteral("[]"), nullptr, QStringLiteral("[]"), nullptr, nullptr,
                         nullptr, nullptr}));
    // A row as written before the commit columns existed.
    execute(store->db(), QStringLiteral("INSERT INTO project (rootID, path, name, signals) VALUES "
                                        "('S', 'p', 'Old', '[\"git\"]')"));
    // The checks below count on row R coming before row S. In S the commits were never given, and
    // the record must still read, with an empty list.
    const auto read = fetchAll<ProjectRecord>(*store);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], record);
    EXPECT_TRUE(read[1].commits.empty());
    EXPECT_EQ(read[1].signalNames, QStringList{QStringLiteral("git")});
    // NaN has no JSON form, just like infinity. The path is changed as well so that this is not
    // the stored project again, and the error kind below shows that encoding refused it.
    record.commits = {std::nan("")};
    record.path = QStringLiteral("other");
    auto refused = insert(*store, record);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, DatabaseError::Kind::encoding);
    // Still two rows: the refused insert left nothing behind.
    EXPECT_EQ(fetchAll<ProjectRecord>(*store).size(), 2u);
}

// Insert and save differ on a key that exists. Insert reports the conflict, while save overwrites
// the row.
TEST(StoreValues, GrantInsertFailsOnExistingKeySaveUpdates)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    GrantRecord grant{QStringLiteral("R"), QByteArray("bm"), QStringLiteral("/home/a"), 0,
                      QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc())};
    ASSERT_TRUE(insert(*store, grant).has_value());
    grant.path = QStringLiteral("/home/b");
    auto again = insert(*store, grant);
    ASSERT_FALSE(again.has_value());
    // SQLite keeps the primary result code in the low byte and adds detail above it. A primary key
    // conflict is 1555, or 0x613, and its low byte 0x13 is 19.
    EXPECT_EQ(again.error().code & 0xff, 19);  // SQLITE_CONSTRAINT
    ASSERT_TRUE(store->save(grant).has_value());
    // Exactly one row with the new path shows that save changed the existing row and did not add a
    // second.
    EXPECT_EQ(fetchAll<GrantRecord>(*store), std::vector<GrantRecord>{grant});
}

// Follows one file row from bare to full, so that the step from NULL to a value is tested on the
// same key.
TEST(StoreValues, FolderAndFileRowsWithDefaultsAndNulls)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    // The statement leaves out the symlink columns. The table's defaults must be values that the
    // decoder accepts, here 0 and an empty list.
    execute(store->db(), QStringLiteral("INSERT INTO folder (rootID, path, markers, chapterFiles) "
                                        "VALUES ('R', 'a', '[\".git\"]', 2)"));
    const auto folders = fetchAll<FolderRecord>(*store);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].symlinkedFolders, 0);
    EXPECT_TRUE(folders[0].symlinks.isEmpty());
    EXPECT_EQ(folders[0].markers, QStringList{QStringLiteral(".git")});

    FileRecord file;
    file.rootID = QStringLiteral("R");
    file.path = QStringLiteral("a.md");
    file.inode = 12;
    // The fraction .125 is an eighth and exact in binary, so the time can be compared for equality
    // after the round trip.
    file.mtime = 1772700000.125;
    file.size = 3;
    ASSERT_TRUE(store->save(file, std::nullopt, QDateTime::currentDateTimeUtc()).has_value());
    // Nine columns are selected and nine NULLs expected. The round brackets matter: they make a
    // list of nine values, where braces would make a list of two.
    EXPECT_EQ(
        query(store->db(), QStringLiteral("SELECT hash, shape, reviewedKey, reviewedDay, plan, "
                                          "post, focusLine, headings, note FROM file"))[0],
        SqlValues(9, nullptr));
    // The lookup has two layers: the outer one says whether the read worked, the inner one whether
    // the file exists. Both are unwrapped here.
    EXPECT_EQ(**store->file(QStringLiteral("R"), QStringLiteral("a.md")), file);

    PostFacts post(QStringLiteral("Hello"), QStringLiteral("2026-03-05"), false, std::nullopt,
                   std::map<QString, QString>{{QStringLiteral("url"), QStringLiteral("/hello/")}});
    file.post = post;
    file.plan = std::vector<PlanPhaseRecord>{{QStringLiteral("One"), 2, 1, 3}};
    file.headings = std::vector<SectionFocus::Heading>{{4, 2, QStringLiteral("Intro"), true, 9}};
    file.note = NoteFacts{QStringLiteral("N"), true, std::nullopt, std::nullopt};
    file.hash = QByteArray(32, '\x02');
    file.shape = QStringLiteral("checkbox-list");
    // Saving under the same root and path updates the row, so the queries that follow still find a
    // single one.
    ASSERT_TRUE(store->save(file, std::nullopt, QDateTime::currentDateTimeUtc()).has_value());
    // The post column holds the bytes of FileFactsCoding and not JSON text.
    EXPECT_EQ(query(store->db(), QStringLiteral("SELECT post FROM file"))[0][0],
              SqlValue(FileFactsCoding::toBinary(post)));
    EXPECT_EQ(**store->file(QStringLiteral("R"), QStringLiteral("a.md")), file);

    // JSON text in that column is not the binary form, so the lookup must report an error. The
    // outer layer is the one tested, as an empty inner one would wrongly say that there is no such
    // file.
    execute(store->db(), QStringLiteral("UPDATE file SET post = '{\"title\":\"x\"}'"));
    EXPECT_FALSE(store->file(QStringLiteral("R"), QStringLiteral("a.md")).has_value());
}

// The facts few files have take a pointer's room in the others, and read back as they were
// saved: absent as absent, an empty list of headings as an empty list.
TEST(StoreValues, FileRecordKeepsItsRareFactsOutOfLine)
{
    // These sizes are a promise about memory. A member that outgrows a pointer stops the build
    // here.
    static_assert(sizeof(FileRecord::reviewedKey) == sizeof(void*));
    static_assert(sizeof(FileRecord::reviewedDay) == sizeof(void*));
    static_assert(sizeof(FileRecord::headings) == sizeof(void*));
    static_assert(sizeof(NoteFacts::note) == sizeof(void*));
    using Headings = std::vector<SectionFocus::Heading>;
    // One round of values for the rare members; an empty optional means that the member is absent.
    struct Case {
        std::optional<QString> reviewed;
        std::optional<Headings> headings;
        std::optional<QString> working;
    };
    // The middle case is the delicate one: a present but empty list and a present but empty text
    // must not come back as absent.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral("2026-03-05"), Headings{}, QStringLiteral("")},
        {QStringLiteral("2026-03-06"), Headings{{4, 2, QStringLiteral("Intro"), true, 9}},
         QStringLiteral("the ending")},
    };
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    // All rounds save to the same key in one store, so each save also has to replace what the
    // round before left in those columns.
    for (const Case& c : cases) {
        FileRecord file;
        file.rootID = QStringLiteral("R");
        file.path = QStringLiteral("a.md");
        if (c.reviewed) file.reviewedKey = QStringLiteral("reviewed");
        file.reviewedDay = c.reviewed;
        file.headings = c.headings;
        file.note = NoteFacts{QStringLiteral("N"), c.working.has_value(), c.working, std::nullopt};
        ASSERT_TRUE(store->save(file, std::nullopt, QDateTime::currentDateTimeUtc()).has_value());
        const auto read = store->file(QStringLiteral("R"), QStringLiteral("a.md"));
        ASSERT_TRUE(read.has_value() && read->has_value());
        const FileRecord& back = **read;
        EXPECT_EQ(back, file);
        // Presence is checked apart from the comparison above, because an equality that took empty
        // and absent for the same would hide the loss.
        EXPECT_EQ(back.reviewedDay.has_value(), c.reviewed.has_value());
        EXPECT_EQ(back.headings.has_value(), c.headings.has_value());
        if (c.headings) {
            EXPECT_EQ(back.headings->size(), c.headings->size());
        }
        ASSERT_TRUE(back.note.has_value());
        EXPECT_EQ(back.note->note, c.working);
    }
}

// A tag may be linked to no project at all. The link must still be listed under its tag, with both
// members absent rather than empty texts.
TEST(StoreValues, TagLinkWithoutProject)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->save(TagLinkRecord{QStringLiteral("writing"), std::nullopt, std::nullopt})
                    .has_value());
    const auto links = *store->tagLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_FALSE(links.at(QStringLiteral("writing")).rootID.has_value());
    EXPECT_FALSE(links.at(QStringLiteral("writing")).path.has_value());
}

// A StoredItem holds an item's enumerated values as words, so rebuilding the item can fail when a
// word is not known. The test goes from item to stored form to JSON and back, then damages one
// member at a time.
TEST(StoreValues, StoredItemRoundTripAndUnknownWords)
{
    Item item{.path = QStringLiteral("a.md"),
              .line = 4,
              .text = QStringLiteral("- [ ] Ship #p2"),
              .source = ItemSource::taskFile(TaskShape::checkboxList),
              .form = ItemForm::checkbox,
              .tags = {Tag{QStringLiteral("p2"), {10, 13}}},
              .childLines = {5, 6},
              .anchor = Anchor{QStringLiteral("a.md"), QStringLiteral("Ship"), std::nullopt, 3}};
    // The source becomes one word made of two parts, the kind of source and the shape of the task
    // file, joined by a colon.
    const StoredItem stored(item);
    EXPECT_EQ(stored.source, QStringLiteral("taskFile:checkbox-list"));
    const JsonValue json = stored.toJson();
    // Members without a value are left out of the JSON instead of being written as null.
    for (const char* absent : {"block", "section", "patternText"})
        EXPECT_FALSE(json.contains(QString::fromLatin1(absent))) << absent;
    const auto read = StoredItem::fromJson(json);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->item(QStringLiteral("a.md")), item);
    // The rebuilt item takes the path it is given, not the anchor's.
    const auto elsewhere = stored.item(QStringLiteral("b.md"));
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_EQ(elsewhere->path, QStringLiteral("b.md"));

    // The change is a plain function pointer, which the lambdas below convert to because they
    // capture nothing.
    struct Case {
        const char* name;
        void (*change)(StoredItem&);
        bool rebuilds;
    };
    // Words must match exactly, including case, and "taskFile:" needs a known shape after the
    // colon. The one case that rebuilds shows that a changed source is not refused merely for
    // being changed.
    const Case cases[] = {
        {"empty shape", [](StoredItem& s) { s.source = QStringLiteral("taskFile:"); }, false},
        {"unknown shape", [](StoredItem& s) { s.source = QStringLiteral("taskFile:list"); }, false},
        {"capital T", [](StoredItem& s) { s.source = QStringLiteral("TaggedLine"); }, false},
        {"tagged line", [](StoredItem& s) { s.source = QStringLiteral("taggedLine"); }, true},
        {"unknown kind", [](StoredItem& s) { s.kind = QStringLiteral("Todo"); }, false},
        {"unknown status", [](StoredItem& s) { s.status = QStringLiteral("closed"); }, false},
        {"unknown form", [](StoredItem& s) { s.form = QStringLiteral("box"); }, false},
    };
    // Each case starts from a new copy of the good item, so exactly one member is wrong at a time.
    for (const Case& c : cases) {
        StoredItem changed = stored;
        c.change(changed);
        EXPECT_EQ(changed.item(QStringLiteral("a.md")).has_value(), c.rebuilds) << c.name;
    }
    // A block needs exactly two numbers, its first and last line. With one or three the block is
    // dropped, but the item itself is still rebuilt.
    for (std::vector<qint64> block : {std::vector<qint64>{1}, std::vector<qint64>{1, 2, 3}}) {
        StoredItem changed = stored;
        changed.block = block;
        const auto rebuilt = changed.item(QStringLiteral("a.md"));
        ASSERT_TRUE(rebuilt.has_value());
        EXPECT_FALSE(rebuilt->block.has_value());
    }
    StoredItem withBlock = stored;
    withBlock.block = std::vector<qint64>{4, 7};
    const auto blockItem = withBlock.item(QStringLiteral("a.md"));
    ASSERT_TRUE(blockItem.has_value());
    EXPECT_EQ(blockItem->block, (LineRange{4, 7}));

    // The anchor is required, unlike the members checked above for being left out. The object is
    // copied first because the parsed JSON is const.
    JsonValue::Object missingAnchor = *json.object();
    missingAnchor.erase(QStringLiteral("anchor"));
    EXPECT_FALSE(StoredItem::fromJson(JsonValue(missingAnchor)).has_value());
}

// The compact payload gives back every member as it was, and refuses bytes that are cut
// short, run on or are of another form.
TEST(StoreValues, StoredItemCompactFormRoundTripsAndRefusesDamage)
{
    // The plain item leaves the optional members unset, while the full one sets them all. Together
    // they cover both outcomes for each.
    StoredItem plain;
    plain.text = QStringLiteral("- [ ] Ship");
    plain.kind = QStringLiteral("todo");
    plain.status = QStringLiteral("open");
    plain.source = QStringLiteral("taggedLine");
    plain.form = QStringLiteral("checkbox");
    plain.anchor = Anchor{QStringLiteral("a.md"), QStringLiteral("Ship"), std::nullopt, 0};
    StoredItem full = plain;
    // The odd values probe the number and text coding: a line beyond 32 bits, negative positions,
    // an empty tag, a line break and an emoji inside the text, and a neighbours value with all 64
    // bits set.
    full.line = 123456789012;
    full.text = QStringLiteral("- [ ] Grüße 🚀 \"quoted\" /slash\n#p0 @ana");
    full.tags = {{QStringLiteral("p0"), -1, 300}, {QString(), 0, 0}};
    full.inheritedTags = {{QStringLiteral("café"), 7, 9}};
    // A section that is present but empty must stay different from the absent section of the plain
    // item.
    full.section = QString();
    full.childLines = {0, -5, 1LL << 40};
    full.block = std::vector<qint64>{4, 7};
    full.anchor = Anchor{QStringLiteral("dir/ä.md"), QString(), QStringLiteral("## Plans"),
                         0xFFFFFFFFFFFFFFFFull};
    full.patternText = QStringLiteral("[a-z]+");
    for (const StoredItem& stored : {plain, full}) {
        const QByteArray bytes = StoredItemCoding::toBinary(stored);
        const auto read = StoredItemCoding::fromBinary(bytes);
        ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
        EXPECT_EQ(*read, stored);
        // Every shorter prefix is cut short, and one byte more runs on.
        for (qsizetype size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(
                StoredItemCoding::fromBinary(QByteArrayView(bytes).first(size)).has_value())
                << size;
        EXPECT_FALSE(StoredItemCoding::fromBinary(bytes + '\0').has_value());
        // The first byte tells which form the payload has. With the rest intact, that byte alone
        // must be enough for a refusal.
        QByteArray otherForm = bytes;
        otherForm[0] = 2;
        EXPECT_FALSE(StoredItemCoding::fromBinary(otherForm).has_value());
    }
}

// A text is written as its length in bytes and its UTF-8, whatever it holds: ASCII written
// straight in gives the same bytes as converting, and what is not ASCII (a lone surrogate too)
// is converted; a reader reads each back.
TEST(StoreValues, CompactTextsAreTheirUtf8AfterTheirLength)
{
    // Among the samples are lone surrogates at the start and the end, a pair in the wrong order,
    // and the edges of the UTF-8 lengths: U+07FF is the last character of two bytes, U+0800 the
    // first of three, and U+10FFFF the last there is.
    const QString texts[] = {QString(),
                             QStringLiteral("a"),
                             QString(200, u'x'),
                             QStringLiteral("caf\u00e9"),
                             QStringLiteral("\u65e5\u8a18 #todo"),
                             QStringLiteral("emoji \U0001F600 end"),
                             QString(QChar(0xD800)) + QStringLiteral("x"),
                             QStringLiteral("x") + QChar(0xDC00),
                             QStringLiteral("end \U0001F600") + QChar(0xD83D),
                             QString(QChar(0xDE00)) + QChar(0xD83D),
                             QStringLiteral("\u00e9 first, \u07ff\u0800 \uffff\U0010FFFF last"),
                             QStringLiteral("\x7f\x01 tab\t")};
    // The texts all go into one buffer, so a wrong length for one would also misplace those after
    // it. The length counts bytes and not characters: "café" has 4 characters but is written with
    // length 5.
    CompactWriter writer;
    QByteArray expected;
    for (const QString& text : texts) {
        writer.text(text);
        const QByteArray utf8 = text.toUtf8();
        CompactWriter::appendNumber(expected, quint64(utf8.size()));
        expected.append(utf8);
    }
    const QByteArray written = writer.take();
    EXPECT_EQ(written, expected);
    CompactReader reader(written);
    // The comparison is with the text after its own trip through UTF-8, because a lone surrogate
    // has no UTF-8 form and is replaced on the way.
    for (const QString& text : texts) EXPECT_EQ(reader.text(), QString::fromUtf8(text.toUtf8()));
    // Reading as many texts as were written must use up the buffer exactly and leave no error
    // behind.
    EXPECT_TRUE(reader.ok() && reader.atEnd());
}

// Rows read back share one copy of each word they name their kind, status, source and form
// with; a word this version does not know is read as it is.
TEST(StoreValues, StoredItemWordsAreSharedBetweenRows)
{
    // The item is encoded first and decoded from bytes, so the decoded words cannot simply be the
    // literals set here.
    StoredItem stored;
    stored.kind = QStringLiteral("todo");
    stored.status = QStringLiteral("open");
    stored.source = QStringLiteral("taskFile:checkbox-list");
    stored.form = QStringLiteral("checkbox");
    // An unknown word passes through the compact form unchanged. Refusing it is left to the step
    // that rebuilds the item.
    StoredItem unknown = stored;
    unknown.kind = QStringLiteral("someday");
    const auto first = StoredItemCoding::fromBinary(StoredItemCoding::toBinary(stored));
    const auto second = StoredItemCoding::fromBinary(StoredItemCoding::toBinary(stored));
    const auto other = StoredItemCoding::fromBinary(StoredItemCoding::toBinary(unknown));
    ASSERT_TRUE(first && second && other);
    EXPECT_EQ(*first, stored);
    EXPECT_EQ(*other, unknown);
    // Equal buffer addresses prove that the two separately decoded rows point at one copy of the
    // word, which comparing the texts could not show.
    for (QString StoredItem::*word :
         {&StoredItem::kind, &StoredItem::status, &StoredItem::source, &StoredItem::form})
        EXPECT_EQ(((*first).*word).constData(), ((*second).*word).constData());
}

// The tables are those a newly opened store creates. A new record type needs its own line here, as
// nothing finds the types by itself.
TEST(RecordColumns, EveryRecordListsItsTablesColumnsInTableOrder)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    DatabaseQueue& queue = store->db();
    expectColumnsAreTheTables<DismissedSuggestionRecord>(queue);
    expectColumnsAreTheTables<DoneSeenRecord>(queue);
    expectColumnsAreTheTables<DriftDocRecord>(queue);
    expectColumnsAreTheTables<FileRecord>(queue);
    expectColumnsAreTheTables<FolderRecord>(queue);
    expectColumnsAreTheTables<GrantRecord>(queue);
    expectColumnsAreTheTables<HiddenHealthRecord>(queue);
    expectColumnsAreTheTables<IdeaSeenRecord>(queue);
    expectColumnsAreTheTables<ItemRecord>(queue);
    expectColumnsAreTheTables<JournalRecord>(queue);
    expectColumnsAreTheTables<ProjectEarlierNameRecord>(queue);
    expectColumnsAreTheTables<ProjectNameRecord>(queue);
    expectColumnsAreTheTables<ProjectRecord>(queue);
    expectColumnsAreTheTables<PromotionRecord>(queue);
    expectColumnsAreTheTables<RootStateRecord>(queue);
    expectColumnsAreTheTables<TagLinkRecord>(queue);
    expectColumnsAreTheTables<UIStateRecord>(queue);
}

TEST(RecordColumns, EachValueIsStoredInTheColumnNamedWithIt)
{
    // The numbers 11, 12.5, 13 and 17 go to different columns, and the two flags differ from each
    // other, so a swapped pair cannot pass unseen.
    expectStoredColumnByColumn(FileRecord{
        .rootID = QStringLiteral("R"),
        .path = QStringLiteral("a.md"),
        .inode = 11,
        .mtime = 12.5,
        .size = 13,
        .hash = QByteArray("hash"),
        .evicted = true,
        .shape = QStringLiteral("checkbox-list"),
        .reviewedKey = QStringLiteral("updated"),
        .reviewedDay = QStringLiteral("2026-03-05"),
        .declaresProject = false,
        .plan = std::vector<PlanPhaseRecord>{{QStringLiteral("One"), 2, 1, 3}},
        .post = std::nullopt,
        .focusLine = 17,
        .headings = std::vector<SectionFocus::Heading>{{4, 2, QStringLiteral("Intro"), true, 9}},
        .note = NoteFacts{QStringLiteral("N"), true, std::nullopt, std::nullopt},
    });

    expectStoredColumnByColumn(GrantRecord{QStringLiteral("R"), QByteArray("bookmark"),
                                           QStringLiteral("/home/a"), 5, at(1)});
    expectStoredColumnByColumn(FolderRecord{QStringLiteral("R"),
                                            QStringLiteral("docs"),
                                            {QStringLiteral(".git")},
                                            2,
                                            3,
                                            {QStringLiteral("link")}});
    expectStoredColumnByColumn(RootStateRecord{QStringLiteral("R"),
                                               42,
                                               QStringLiteral("device"),
                                               QByteArray("config"),
                                               {QStringLiteral("problem")},
                                               at(2)});
    // The two flags are true and false here and the other way round in the record below, so within
    // each record swapping them would change the row.
    expectStoredColumnByColumn(DoneSeenRecord{QStringLiteral("{}"), QStringLiteral("R"),
                                              QStringLiteral("a.md"), at(3), true, false});
    expectStoredColumnByColumn(IdeaSeenRecord{QStringLiteral("R"), QStringLiteral("a.md"),
                                              QStringLiteral("key"), at(4), false, true});
    expectStoredColumnByColumn(ProjectRecord{QStringLiteral("R"),
                                             QStringLiteral("p"),
                                             QStringLiteral("Name"),
                                             {QStringLiteral("git")},
                                             at(5),
                                             {1.5},
                                             QStringLiteral("main"),
                                             QStringLiteral("origin"),
                                             7,
                                             8.5});
    // The id is given as 7 instead of being left to the table, so the record read back can be
    // compared as it is.
    expectStoredColumnByColumn(JournalRecord{7,
                                             2,
                                             QStringLiteral("Edit"),
                                             QStringLiteral("R"),
                                             QStringLiteral("a.md"),
                                             QByteArray("original"),
                                             QByteArray("originalHash"),
                                             QByteArray("written"),
                                             QByteArray("writtenHash"),
                                             true,
                                             {QStringLiteral("docs/new")},
                                             3,
                                             JournalRecord::State::kept,
                                             at(6)});
}

// A compact payload read straight into its item gives what the stored item rebuilds, refuses
// what it refuses, and shares the texts the items of one file repeat.
TEST(StoreValues, StoredItemReadStraightIntoItsItem)
{
    // The item's path is not part of the stored item's own members. It is handed in separately,
    // both to the texts and to the stored item's rebuild.
    const QString path = QStringLiteral("dir/ä.md");
    StoredItem plain;
    plain.text = QStringLiteral("Ship");
    plain.kind = QStringLiteral("todo");
    plain.status = QStringLiteral("open");
    plain.source = QStringLiteral("taskFile:checkbox-list");
    plain.form = QStringLiteral("checkbox");
    plain.tags = {{QStringLiteral("p0"), 5, 8}};
    plain.inheritedTags = {{QStringLiteral("café"), 0, 5}};
    plain.section = QStringLiteral("Plans");
    plain.anchor = Anchor{path, QStringLiteral("Ship"), QStringLiteral("Plans"), 3};
    StoredItem full = plain;
    full.line = 123456789012;
    full.text = QStringLiteral("- [ ] Grüße 🚀 #p0");
    full.source = QStringLiteral("taggedLine");
    full.childLines = {0, -5, 1LL << 40};
    full.block = std::vector<qint64>{4, 7};
    full.anchor = Anchor{QStringLiteral("other.md"), QString(), std::nullopt, ~0ull};
    full.patternText = QStringLiteral("[a-z]+");
    // Gives a changed copy of the full item and leaves the full item as it was for the next case.
    const auto with = [&](auto change) {
        StoredItem changed = full;
        change(changed);
        return changed;
    };
    // The first two are well formed. The others carry an unknown kind, an unknown shape, a tag
    // range that ends before it starts, a block of three numbers and a block that runs backwards.
    const std::vector<StoredItem> cases = {
        plain,
        full,
        with([](StoredItem& s) { s.kind = QStringLiteral("someday"); }),
        with([](StoredItem& s) { s.source = QStringLiteral("taskFile:nothing"); }),
        with([](StoredItem& s) {
            s.inheritedTags = {{QStringLiteral("x"), 4, 2}};
        }),
        with([](StoredItem& s) {
            s.block = std::vector<qint64>{1, 2, 3};
        }),
        with([](StoredItem& s) {
            s.block = std::vector<qint64>{7, 4};
        }),
    };
    // The expected item is not spelled out: the slower way through StoredItem serves as the
    // measure, so the two ways cannot drift apart in what they accept.
    for (const StoredItem& stored : cases) {
        const QByteArray bytes = StoredItemCoding::toBinary(stored);
        PayloadTexts texts(path);
        const auto direct = StoredItemCoding::itemFrom(bytes, texts);
        // The outer result says whether the bytes were readable, the inner one whether they made
        // an item. An unknown kind is thus a successful read that holds no item, while cut bytes
        // fail the outer result.
        ASSERT_TRUE(direct.has_value()) << direct.error().message.toStdString();
        EXPECT_EQ(*direct, stored.item(path)) << stored.text.toStdString();
        for (qsizetype size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(
                StoredItemCoding::itemFrom(QByteArrayView(bytes).first(size), texts).has_value())
                << size;
        EXPECT_FALSE(StoredItemCoding::itemFrom(bytes + '\0', texts).has_value());
    }

    // Both payloads are read with the same PayloadTexts, which is what lets the second item reuse
    // the texts of the first.
    PayloadTexts texts(path);
    StoredItem second = plain;
    second.text = QStringLiteral("Other");
    const auto first = StoredItemCoding::itemFrom(StoredItemCoding::toBinary(plain), texts);
    const auto next = StoredItemCoding::itemFrom(StoredItemCoding::toBinary(second), texts);
    ASSERT_TRUE(first && *first && next && *next);
    // Equal text alone is not enough: the addresses must match too, which means one buffer serves
    // both.
    const auto shared = [](const QString& a, const QString& b) {
        return a == b && a.constData() == b.constData();
    };
    const Item& a = **first;
    const Item& b = **next;
    EXPECT_TRUE(shared(a.path, path));
    EXPECT_TRUE(shared(a.anchor.path, a.path));
    // The anchor's text equals the whole line here, "Ship", so no second copy is needed.
    EXPECT_TRUE(shared(a.anchor.text, a.text));
    EXPECT_TRUE(shared(*a.section, *b.section));
    // Sharing goes across members as well: the section of one item and the anchor heading of the
    // other are both "Plans".
    EXPECT_TRUE(shared(*a.section, *b.anchor.heading));
    EXPECT_TRUE(shared(a.tags[0].raw, b.tags[0].raw));
    EXPECT_TRUE(shared(a.inheritedTags[0].raw, b.inheritedTags[0].raw));
}

// A file's item lines read from compact payloads lie side by side in one block sized for them,
// and an anchor text that its line holds (the line without its box and tags) is a part of the
// line rather than a copy.
TEST(StoreValues, StoredItemTextsShareOneBlockAndAnchorsViewTheirLines)
{
    const QString path = QStringLiteral("notes/a.md");
    const std::vector<std::pair<QString, QString>> lines = {
        {QStringLiteral("- [ ] ship the build #p0"), QStringLiteral("ship the build")},
        {QStringLiteral("- [ ] Grüße 🚀 #todo"), QStringLiteral("Grüße 🚀")},
        {QStringLiteral("- [x] ~~done~~ #todo"), QStringLiteral("done")},
    };
    std::vector<QByteArray> payloads;
    // Adds up the room for all lines, counted in UTF-16 units, before any of them is read.
    qsizetype units = 0;
    for (const auto& [text, anchor] : lines) {
        StoredItem stored;
        stored.text = text;
        stored.kind = QStringLiteral("todo");
        stored.status = QStringLiteral("open");
        stored.source = QStringLiteral("taggedLine");
        stored.form = QStringLiteral("checkbox");
        stored.anchor = Anchor{path, anchor, std::nullopt, 1};
        payloads.push_back(StoredItemCoding::toBinary(stored));
        EXPECT_EQ(StoredItemCoding::textSize(payloads.back()), text.toUtf8().size());
        // The size is in UTF-8 bytes, which is never less than the number of UTF-16 units, so it
        // is a bound that holds. The second line takes 24 bytes but 20 units. One more is added
        // per line for the gap after it, making 25 + 25 + 21 = 71.
        units += StoredItemCoding::textSize(payloads.back()) + 1;
    }
    // The total is given up front because the lines can lie side by side only if the block is
    // large enough for all of them from the start.
    PayloadTexts texts(path, units);
    std::vector<Item> items;
    for (const QByteArray& payload : payloads) {
        auto item = StoredItemCoding::itemFrom(payload, texts);
        ASSERT_TRUE(item && *item);
        // Moving the item, or growing the vector later, moves the string objects but not their
        // characters, so the addresses compared below stay valid.
        items.push_back(std::move(**item));
    }
    for (size_t at = 0; at < items.size(); ++at) {
        const Item& item = items[at];
        EXPECT_EQ(item.text, lines[at].first);
        EXPECT_EQ(item.anchor.text, lines[at].second);
        // The anchor's characters must lie within those of its line. In the first line "ship the
        // build" runs from unit 6 up to 20 of 24, and in the third "done" starts at 8, after the
        // box and the tildes.
        EXPECT_GE(item.anchor.text.constData(), item.text.constData());
        EXPECT_LE(item.anchor.text.constData() + item.anchor.text.size(),
                  item.text.constData() + item.text.size());
        if (at > 0) {
            // Each line starts one unit after the end of the one before. The first is 24 units
            // long, so the second starts at 25, and as that one has 20 units, the third starts at
            // 46.
            EXPECT_EQ(item.text.constData(),
                      items[at - 1].text.constData() + items[at - 1].text.size() + 1);
        }
    }
    // Bytes that are not in the compact form count as 0 instead of failing, so sizes can be added
    // up without checking each payload first.
    EXPECT_EQ(StoredItemCoding::textSize(QByteArray("{}")), 0);
}
