/*
 * Drives the store through its own calls and checks the results through its reads or raw SQL. Each
 * fixture test gets a new in-memory database. Saving a file with its items also fills three
 * tables: a row per item, marks for done items in doneSeen and marks for open ones in ideaSeen.
 * Many tests save at one date and again at a later one to see which marks, dates and flags live
 * on. The date passed to a save stamps the marks, while the store's clock decides what is snoozed.
 * Removal by path, blocks of files, user choices and access rules follow.
 */
#include "Store/OpenSeenMarks.h"
#include "Store/Store.h"
#include "Store/StoredItem.h"
#include "Store/StoredItemCoding.h"
#include "Store/ValueStorage.h"
#include "StoreTestSupport.h"

#include "Support/FixedClock.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace quorlen::test;

namespace {

// A day in March 2026 in UTC. The tests use small day numbers as a timeline, so day(1) is before
// day(2) and the fixture's clock stands on the 5th.
QDateTime day(int d, int hour = 0)
{
    return QDateTime(QDate(2026, 3, d), QTime(hour, 0), QTimeZone::utc());
}

const QString R = QStringLiteral("R");

// The numbers are fixed and the optional facts are left unset, so a stored row can be compared
// whole with another fileRow(path).
FileRecord fileRow(const QString& path)
{
    FileRecord record;
    record.rootID = R;
    record.path = path;
    record.inode = 1;
    record.mtime = 2;
    record.size = 3;
    return record;
}

// The defaults make two items with equal text share a key. Open marks are keyed by heading and
// text, and done marks by the whole anchor, so a different neighbours value gives a new done key
// but the same open key. The path stays "a.md" even when a test saves the item under another file.
Item item(const QString& text, ItemStatus status,
          std::optional<QString> heading = QStringLiteral("H"), quint64 neighbours = 1,
          std::vector<Tag> tags = {}, std::vector<Tag> inherited = {})
{
    return Item{.path = QStringLiteral("a.md"),
                .line = 2,
                .text = text,
                .kind = ItemKind::todo,
                .status = status,
                .source = ItemSource::taggedLine(),
                .form = ItemForm::line,
                .tags = std::move(tags),
                .inheritedTags = std::move(inherited),
                .anchor = Anchor{QStringLiteral("a.md"), text, std::move(heading), neighbours}};
}

Tag tag(const char* raw)
{
    // The range starts at the # and so is one longer than the name: "p2" gives 0 to 3. The length
    // is counted in bytes, which matches the text's own units for ASCII names.
    return Tag{QString::fromUtf8(raw), {0, qsizetype(qstrlen(raw)) + 1}};
}

// The clock is declared before the store so that it is destroyed after it. The store keeps using
// this clock: a test that sets it after opening sees the new time take effect.
struct StoreFixture : ::testing::Test {
    FixedClock clock{day(5, 12)};
    std::unique_ptr<Store> store;

    void SetUp() override
    {
        auto opened = Store::openInMemory(clock, Calendar());
        ASSERT_TRUE(opened.has_value());
        store = std::move(*opened);
    }

    // Missing items and an empty list mean different things: without a list the file's items are
    // left as they are, and an empty list removes them. A failed ASSERT in here ends this helper,
    // not the test that called it.
    void save(const QString& path, std::optional<std::vector<Item>> items, const QDateTime& now)
    {
        auto saved = store->save(fileRow(path), items, now);
        ASSERT_TRUE(saved.has_value()) << saved.error().description().toStdString();
    }

    // The table and the condition are joined into the SQL as they are, because a table name cannot
    // be bound. Callers pass fixed text.
    qint64 count(const QString& table, const QString& where = {})
    {
        QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        return std::get<qint64>(query(store->db(), sql)[0][0]);
    }

    // For tests that expect exactly one done mark. A mark must be stored, since the first one is
    // read whatever the count says. It is returned by value because the map is local.
    DoneSeenRecord onlyDoneMark()
    {
        auto marks = *store->doneSeen();
        EXPECT_EQ(marks.size(), 1u);
        return marks.begin()->second;
    }
};

}  // namespace

using StoreFiles = StoreFixture;
using StoreChoices = StoreFixture;

TEST_F(StoreFiles, NextGrantPosition)
{
    // With no grants stored the first position is 0.
    EXPECT_EQ(*store->nextGrantPosition(), 0);
    // The positions leave a gap: 0 and 3. The next one must be 4, one past the highest, and not 2,
    // the number of grants.
    for (auto [id, position] : {std::pair{"a", 0}, std::pair{"b", 3}})
        ASSERT_TRUE(store
                        ->save(GrantRecord{QString::fromLatin1(id), QByteArray("x"),
                                           QStringLiteral("/p"), position, day(1)})
                        .has_value());
    EXPECT_EQ(*store->nextGrantPosition(), 4);
    const auto grants = *store->grants();
    ASSERT_EQ(grants.size(), 2u);
    // Grants come back by position, so b at 3 follows a at 0.
    EXPECT_EQ(grants[1].rootID, QStringLiteral("b"));
}

TEST_F(StoreFiles, SaveWithoutItemsTouchesOnlyTheFileRow)
{
    // One open and one done item give two item rows and one mark in each of the two mark tables,
    // which are the counts that must still hold after the save without items.
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Open", ItemStatus::open), item("Done", ItemStatus::done)}, day(1));
    FileRecord changed = fileRow(QStringLiteral("a.md"));
    changed.size = 99;
    // The changed size shows that the file row itself was written, while the item rows and both
    // marks stay.
    ASSERT_TRUE(store->save(changed, std::nullopt, day(2)).has_value());
    EXPECT_EQ((*store->file(R, QStringLiteral("a.md")))->size, 99);
    EXPECT_EQ(count("item"), 2);
    EXPECT_EQ(count("doneSeen"), 1);
    EXPECT_EQ(count("ideaSeen"), 1);
    // An empty list clears the file's items and marks.
    save(QStringLiteral("a.md"), std::vector<Item>{}, day(3));
    EXPECT_EQ(count("item") + count("doneSeen") + count("ideaSeen"), 0);
}

TEST_F(StoreFiles, SeenMarksKeepTheirDates)
{
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done), item("Open", ItemStatus::open)}, day(1));
    DoneSeenRecord mark = onlyDoneMark();
    // The mark carries the date passed to the save, the 1st, although the fixture's clock stands
    // on the 5th.
    EXPECT_EQ(mark.firstSeen, day(1));
    EXPECT_TRUE(mark.onFirstRead);
    EXPECT_EQ(mark.rootID, R);

    // Saved again later: same keys keep their marks; a new open item is not on the first read.
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done), item("Open", ItemStatus::open),
                           item("New", ItemStatus::open)},
         day(2));
    // Saving on the 2nd finds the done key already stored and leaves its date alone.
    EXPECT_EQ(onlyDoneMark().firstSeen, day(1));
    const auto seen = (*store->ideasSeen())[RootPath{R, QStringLiteral("a.md")}];
    ASSERT_EQ(seen.size(), 2u);
    const QString separator(QChar(0x1F));
    EXPECT_EQ(seen.at(QStringLiteral("H") + separator + QStringLiteral("Open")).firstSeen, day(1));
    EXPECT_TRUE(seen.at(QStringLiteral("H") + separator + QStringLiteral("Open")).onFirstRead);
    // New arrives with the second save, so it is dated the 2nd and is not on the first read,
    // whereas Open beside it keeps both its date and its flag.
    EXPECT_EQ(seen.at(QStringLiteral("H") + separator + QStringLiteral("New")).firstSeen, day(2));
    EXPECT_FALSE(seen.at(QStringLiteral("H") + separator + QStringLiteral("New")).onFirstRead);
}

// Reads that snapshots keep hold each row's folder and file once: the seen marks of one file
// share them, and file rows share their folder.
TEST_F(StoreFiles, KeptReadsShareTheTextsTheirRowsRepeat)
{
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done one", ItemStatus::done), item("Done two", ItemStatus::done),
                           item("Open one", ItemStatus::open), item("Open two", ItemStatus::open)},
         day(1));
    save(QStringLiteral("b.md"), std::vector<Item>{}, day(1));
    // Equal text alone would not show sharing, so the buffer addresses are compared too. Copying a
    // QString keeps its buffer, which is why the comparison still holds on records copied out of
    // the read.
    const auto shared = [](const QString& a, const QString& b) {
        return a == b && a.constData() == b.constData();
    };

    const auto done = *store->doneSeen();
    ASSERT_EQ(done.size(), 2u);
    // The two marks differ in their anchors alone. Which comes first in the map does not matter,
    // as the checks are the same for both.
    const DoneSeenRecord& doneOne = done.begin()->second;
    const DoneSeenRecord& doneTwo = std::next(done.begin())->second;
    EXPECT_TRUE(shared(doneOne.rootID, doneTwo.rootID));
    EXPECT_TRUE(shared(doneOne.path, doneTwo.path));
    EXPECT_EQ(doneOne.firstSeen, day(1));
    EXPECT_EQ(doneTwo.firstSeen, day(1));

    const auto seen = (*store->ideasSeen())[RootPath{R, QStringLiteral("a.md")}];
    ASSERT_EQ(seen.size(), 2u);
    const IdeaSeenRecord& openOne = seen.begin()->second;
    const IdeaSeenRecord& openTwo = std::next(seen.begin())->second;
    EXPECT_TRUE(shared(openOne.rootID, openTwo.rootID));
    EXPECT_TRUE(shared(openOne.path, openTwo.path));

    const auto files = *store->allFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(shared(files[0].rootID, files[1].rootID));
    // Sharing the texts must not alter a record: each still equals the row it was saved from.
    EXPECT_EQ(files[0], fileRow(QStringLiteral("a.md")));
    EXPECT_EQ(files[1], fileRow(QStringLiteral("b.md")));
}

TEST_F(StoreFiles, MovedDoneItemInheritsTheVanishedMark)
{
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done, QStringLiteral("H"), 1)}, day(1));
    // The flag is set before the item moves, so the test can see it carried over and not just the
    // date.
    ASSERT_TRUE(store->setSquashed({{R, onlyDoneMark().anchor}}, true).has_value());
    // Heading and text are unchanged and the neighbours value goes from 1 to 2. That is a new
    // anchor, so the old mark has no item any more and the new item has no mark.
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done, QStringLiteral("H"), 2)}, day(3));
    const DoneSeenRecord mark = onlyDoneMark();
    // The one mark left has the new anchor but the old mark's date, first-read flag and squashed
    // flag. Without that handover the item would look freshly done on the 3rd.
    EXPECT_EQ(mark.anchor,
              *Store::anchorKey(item("Done", ItemStatus::done, QStringLiteral("H"), 2).anchor));
    EXPECT_EQ(mark.firstSeen, day(1));
    EXPECT_TRUE(mark.onFirstRead);
    EXPECT_TRUE(mark.squashed);
}

TEST_F(StoreFiles, DuplicateKeysGiveOneMark)
{
    // The two done items have the same anchor. The two open ones differ in neighbours, 1 and 9,
    // which the open key does not include. So four item rows leave one mark of each sort.
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done), item("Done", ItemStatus::done),
                           item("Open", ItemStatus::open, QStringLiteral("H"), 1),
                           item("Open", ItemStatus::open, QStringLiteral("H"), 9)},
         day(1));
    EXPECT_EQ(count("doneSeen"), 1);
    EXPECT_EQ(count("ideaSeen"), 1);
    EXPECT_EQ(count("item"), 4);
}

// A block's new files are inserted many rows to a statement; every table must still end as
// saving the files one at a time leaves it. The block crosses several statements' worth of
// rows, repeats keys within a file, holds a big file whose rows are compressed (and so are not
// held in place), and re-saves a stored file, which reads and deletes, between new ones.
TEST_F(StoreFiles, ABlockLeavesTheRowsOfSavesOneAtATime)
{
    const QDateTime now = day(4);
    // Gives one done item and one to four open ones with the same heading and text, so their open
    // keys repeat. File 7 has 7 % 4 + 1 = 4 open items: five item rows, but one open mark.
    const auto itemsOf = [](int file) {
        std::vector<Item> items{item("Done", ItemStatus::done)};
        for (int i = 0; i < file % 4 + 1; ++i)
            items.push_back(item(qPrintable(QStringLiteral("Open %1").arg(file)), ItemStatus::open,
                                 QStringLiteral("H"), quint64(i)));
        return items;
    };
    std::vector<Item> big;
    // 1500 items with over 300 characters each, every third one done: 500 done and 1000 open. The
    // size is what gets the rows compressed, which is checked below.
    for (int i = 0; i < 1500; ++i)
        big.push_back(item(qPrintable(QStringLiteral("Task %1 ").arg(i) + QString(300, u'x')),
                           i % 3 ? ItemStatus::open : ItemStatus::done, QStringLiteral("H"),
                           quint64(i)));
    // (path, items, new); the stored file is saved first, with a done item.
    std::vector<std::tuple<QString, std::vector<Item>, bool>> files;
    for (int file = 0; file < 60; ++file) {
        const QString path = QStringLiteral("n%1.md").arg(file, 2, 10, QLatin1Char('0'));
        files.emplace_back(path, itemsOf(file), true);
        // The stored file comes between new ones and has an empty list, so saving it must delete
        // its item and its done mark while rows of new files are still being gathered around it.
        if (file == 20) files.emplace_back(QStringLiteral("stored.md"), std::vector<Item>{}, false);
        if (file == 40) files.emplace_back(QStringLiteral("big.md"), big, true);
    }

    auto one = Store::openInMemory(clock, Calendar());
    ASSERT_TRUE(one.has_value());
    // Both stores start from the same stored file, or the ids and marks compared at the end would
    // differ for reasons unrelated to the block.
    for (Store* target : {store.get(), one->get()}) {
        ASSERT_TRUE(target
                        ->save(fileRow(QStringLiteral("stored.md")),
                               std::vector<Item>{item("Done", ItemStatus::done)}, day(1))
                        .has_value());
    }
    Store::WriteBlock block;
    block.rootID = R;
    for (const auto& [path, items, isNew] : files) {
        // Each store prepares its own copy of the save, one going into the shared block and one
        // into a block holding that file alone.
        auto prepared = store->prepare(fileRow(path), items, isNew, now);
        ASSERT_TRUE(prepared.has_value());
        block.files.push_back(std::move(*prepared));
        Store::WriteBlock single;
        single.rootID = R;
        auto alone = (*one)->prepare(fileRow(path), items, isNew, now);
        ASSERT_TRUE(alone.has_value());
        single.files.push_back(std::move(*alone));
        ASSERT_TRUE((*one)->save(single, now).has_value());
    }
    const auto bigSave = std::ranges::find_if(
        block.files, [](const FileSave& save) { return save.path == u"big.md"; });
    // Guards the premise of the test. If the rows were held in place after all, the compressed
    // path would go untested without any failure.
    ASSERT_FALSE(bigSave->items->heldInPlace()) << "the big file's rows are compressed";
    ASSERT_TRUE(store->save(block, now).has_value());

    for (const char* sql :
         {"SELECT * FROM file ORDER BY path", "SELECT * FROM item ORDER BY id",
          "SELECT * FROM doneSeen ORDER BY anchor", "SELECT * FROM ideaSeen ORDER BY path, key"}) {
        // Whole rows are compared, item ids included, so the block must also insert items in the
        // same order as the single saves.
        const auto rows = query(store->db(), QString::fromUtf8(sql));
        EXPECT_EQ(rows, query((*one)->db(), QString::fromUtf8(sql))) << sql;
        // Two empty tables would be equal too, so each must be shown to hold rows.
        EXPECT_FALSE(rows.empty()) << sql;
    }
    EXPECT_EQ(count("doneSeen", QStringLiteral("path = 'stored.md'")), 0);
}

// A statement of many rows that meets a broken key keeps the rows before it: the block must still
// fail whole, leaving no row of its files behind.
TEST_F(StoreFiles, ABlockThatFailsMidStatementLeavesNothing)
{
    const QDateTime now = day(4);
    save(QStringLiteral("stored.md"), std::vector<Item>{item("Kept", ItemStatus::open)}, day(1));
    // Keeps the item rows with their ids, so a row that was deleted and inserted again after the
    // failure would show as a difference.
    const auto before = query(store->db(), QStringLiteral("SELECT * FROM item ORDER BY id"));
    Store::WriteBlock block;
    block.rootID = R;
    for (int file = 0; file < 40; ++file) {
        // The 11th file is taken for new though its row is stored: its insert breaks the key.
        const QString path = file == 10
                                 ? QStringLiteral("stored.md")
                                 : QStringLiteral("n%1.md").arg(file, 2, 10, QLatin1Char('0'));
        // Each file is passed as new, and preparing succeeds even for the one already stored. The
        // clash appears when the block is saved.
        auto prepared = store->prepare(
            fileRow(path), std::vector<Item>{item("Open", ItemStatus::open)}, true, now);
        ASSERT_TRUE(prepared.has_value());
        block.files.push_back(std::move(*prepared));
    }
    EXPECT_FALSE(store->save(block, now).has_value());
    // The ten files ahead of the clash must be gone along with those after it, leaving just the
    // stored file.
    EXPECT_EQ(count("file"), 1);
    EXPECT_EQ(query(store->db(), QStringLiteral("SELECT * FROM item ORDER BY id")), before);
    EXPECT_EQ(count("ideaSeen", QStringLiteral("path <> 'stored.md'")), 0);
}

TEST_F(StoreFiles, ItemRowsCarryPriorityFocusAndSnooze)
{
    // The clock moves to the 10th before the save, because the snoozed column is worked out when
    // the rows are written.
    clock.set(day(10, 12));
    save(QStringLiteral("a.md"),
         std::vector<Item>{
             item("Own", ItemStatus::open, QStringLiteral("H"), 1, {tag("p2")}, {tag("p0")}),
             item("Inherited", ItemStatus::open, QStringLiteral("H"), 1, {},
                  {tag("p1"), tag("focus")}),
             item("None", ItemStatus::done),
             item("Later", ItemStatus::open, QStringLiteral("H"), 1, {tag("snooze/2026-03-20")}),
             item("Woken", ItemStatus::open, QStringLiteral("H"), 1, {tag("snooze/2026-03-10")}),
         },
         day(1));  // `now` says the 1st; the clock says the 10th, which decides snoozing.
    const auto rows =
        query(store->db(),
              QStringLiteral("SELECT priority, focus, snoozed, status FROM item ORDER BY id"));
    ASSERT_EQ(rows.size(), 5u);
    // The item's own p2 wins over the p0 it inherits.
    EXPECT_EQ(rows[0], (SqlValues{qint64(2), qint64(0), qint64(0), QStringLiteral("open")}));
    // With no tags of its own, the item takes both its priority and its focus from the inherited
    // ones.
    EXPECT_EQ(rows[1], (SqlValues{qint64(1), qint64(1), qint64(0), QStringLiteral("open")}));
    // Without a priority tag the column is NULL and not a number, so it cannot be taken for a real
    // priority.
    EXPECT_EQ(rows[2], (SqlValues{nullptr, qint64(0), qint64(0), QStringLiteral("done")}));
    // Seen from the 10th, a snooze to the 20th still holds. The item snoozed to the 10th in the
    // next row has woken, so the date itself is no longer part of the snooze.
    EXPECT_EQ(rows[3][2], SqlValue(qint64(1)));
    EXPECT_EQ(rows[4][2], SqlValue(qint64(0)));
    const auto records = *store->itemRecords(R);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(records[0].id.has_value());
    // The item is rebuilt from its payload and the path passed in, and must equal the saved one
    // with its own and inherited tags still apart.
    EXPECT_EQ(records[0].payload.item(QStringLiteral("a.md")),
              item("Own", ItemStatus::open, QStringLiteral("H"), 1, {tag("p2")}, {tag("p0")}));
    EXPECT_TRUE(store->itemRecords(QStringLiteral("other"))->empty());
}

// Rows are held as UTF-8 until written; what is stored is the payload's text all the same, not
// a blob of its bytes, whatever characters the item has.
TEST_F(StoreFiles, ThePayloadIsStoredInItsCompactForm)
{
    // The second item mixes accents, an emoji, Japanese, quotes and both slashes, which would show
    // an encoding that escapes or drops characters.
    const std::vector<Item> items = {
        item("Plain", ItemStatus::open),
        item("Caf\u00e9 \U0001F600 \u65e5\u672c \"quoted\" back\\slash / slash", ItemStatus::done,
             QStringLiteral("H\u00e9")),
    };
    save(QStringLiteral("a.md"), items, day(1));
    const auto rows =
        query(store->db(), QStringLiteral("SELECT typeof(payload), payload FROM item ORDER BY id"));
    ASSERT_EQ(rows.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(rows[i][0], SqlValue(QStringLiteral("blob"))) << i;
        // The stored bytes must be exactly those that encoding the same item directly gives.
        EXPECT_EQ(rows[i][1], SqlValue(StoredItemCoding::toBinary(StoredItem(items[i])))) << i;
    }
}

TEST_F(StoreFiles, FailedSaveChangesNothing)
{
    save(QStringLiteral("a.md"), std::vector<Item>{item("Open", ItemStatus::open)}, day(1));
    // A later statement of the block fails: the item table is gone.
    execute(store->db(), QStringLiteral("ALTER TABLE item RENAME TO itemGone"));
    FileRecord changed = fileRow(QStringLiteral("a.md"));
    // The new size is what shows whether the file row was written and then kept. It must still
    // read 3 after the failure.
    changed.size = 50;
    ASSERT_FALSE(store->save(changed, std::vector<Item>{item("Other", ItemStatus::open)}, day(2))
                     .has_value());
    EXPECT_EQ((*store->file(R, QStringLiteral("a.md")))->size, 3);
    // The mark of Open is still there and, by the count after it, none was added for Other, so the
    // marks are undone together with the file row.
    EXPECT_EQ(count("ideaSeen", QStringLiteral("key LIKE '%Open'")), 1);
    EXPECT_EQ(count("ideaSeen"), 1);
}

TEST_F(StoreFiles, SaveReplacesAFileRowThatNoLongerReads)
{
    save(QStringLiteral("a.md"), std::vector<Item>{item("Open", ItemStatus::open)}, day(1));
    // JSON that does not read as post facts makes the whole file row unreadable, which the next
    // line confirms before the save is tried.
    execute(store->db(), QStringLiteral("UPDATE file SET post = '{\"title\":\"x\"}'"));
    ASSERT_FALSE(store->file(R, QStringLiteral("a.md")).has_value());
    save(QStringLiteral("a.md"), std::vector<Item>{item("Open", ItemStatus::open)}, day(2));
    const auto replaced = store->file(R, QStringLiteral("a.md"));
    ASSERT_TRUE(replaced.has_value() && replaced->has_value());
    // The new row replaces the old one entirely, including the post text that could not be read.
    EXPECT_EQ(**replaced, fileRow(QStringLiteral("a.md")));
    // Still the same file: its mark keeps the first reading's date.
    const auto seen = store->ideasSeen();
    ASSERT_TRUE(seen.has_value() && !seen->empty() && !seen->begin()->empty());
    EXPECT_EQ(seen->begin()->begin()->second.firstSeen, day(1));
}

TEST_F(StoreFiles, ForgetUnderAPath)
{
    // Besides real children, the list has a file called "docs" itself, a neighbour with the same
    // beginning, and names with % and _, which a LIKE pattern would take as wildcards.
    for (const char* path :
         {"docs", "docs/a.md", "docs/x/b.md", "docs2/a.md", "d%cs/a.md", "d_cs/a.md"}) {
        save(QString::fromUtf8(path),
             std::vector<Item>{item(QString::fromUtf8(path), ItemStatus::open)}, day(1));
        // Each path is stored as a folder too, so one removal is checked against files, folders,
        // items and marks.
        ASSERT_TRUE(
            store->save(FolderRecord{R, QString::fromUtf8(path), {}, 0, 0, {}}).has_value());
    }
    ASSERT_TRUE(store->forget(R, QStringLiteral("docs")).has_value());
    QStringList left;
    const auto files = *store->files(R);
    for (const auto& [path, record] : files) left.append(path);
    // Removing "docs" takes the entry of that name and the two under "docs/". Had the path been
    // matched by its beginning alone, "docs2/a.md" would have gone as well.
    EXPECT_EQ(left, (QStringList{"d%cs/a.md", "d_cs/a.md", "docs2/a.md"}));
    EXPECT_EQ(count("folder"), 3);
    EXPECT_EQ(count("ideaSeen"), 3);
    EXPECT_EQ(count("item"), 3);

    // Read as a pattern, "d%cs" would also match "d_cs". Two files must remain: "d_cs/a.md" and
    // "docs2/a.md".
    ASSERT_TRUE(store->forget(R, QStringLiteral("d%cs")).has_value());
    EXPECT_EQ(store->files(R)->size(), 2u);
    // An empty path stands for the whole root.
    ASSERT_TRUE(store->forget(R, QString()).has_value());
    EXPECT_EQ(count("file") + count("folder") + count("item") + count("ideaSeen"), 0);
}

// Names that sort right beside "docs/" ("-", "." and "0" are next to "/") are not under it.
TEST_F(StoreFiles, ForgetAndCountUnderAPathLeaveItsNeighbours)
{
    for (const char* path : {"docs", "docs-a.md", "docs.md", "docs/a.md", "docs/x/b.md", "docs0.md",
                             "docs0/a.md", "doc/a.md", "docsa.md"})
        save(QString::fromUtf8(path),
             std::vector<Item>{item(QString::fromUtf8(path), ItemStatus::open)}, day(1));
    // The file named "docs" counts along with "docs/a.md" and "docs/x/b.md". The prefix has to end
    // at the slash, so "docsa.md" and "docs-a.md" stay out.
    EXPECT_EQ(store->fileCount(R, QStringLiteral("docs")), 3);
    EXPECT_EQ(store->fileCount(R, QStringLiteral("docs/x")), 1);
    // Counts "docs0/a.md" and leaves out "docs0.md", whose name goes on after the prefix without a
    // slash.
    EXPECT_EQ(store->fileCount(R, QStringLiteral("docs0")), 1);
    EXPECT_EQ(store->fileCount(R, QStringLiteral("none")), 0);
    // An empty path counts the whole root, which is nine files here.
    EXPECT_EQ(store->fileCount(R, QString()), 9);
    ASSERT_TRUE(store->forget(R, QStringLiteral("docs")).has_value());
    QStringList left;
    const auto files = *store->files(R);
    for (const auto& [path, record] : files) left.append(path);
    EXPECT_EQ(left, (QStringList{"doc/a.md", "docs-a.md", "docs.md", "docs0.md", "docs0/a.md",
                                 "docsa.md"}));
    EXPECT_EQ(count("item"), 6);
    EXPECT_EQ(count("ideaSeen"), 6);
}

TEST_F(StoreFiles, ForgetUnseen)
{
    for (const char* path : {"a/1.md", "a/2.md", "b/3.md"}) {
        save(QString::fromUtf8(path),
             std::vector<Item>{item(QString::fromUtf8(path), ItemStatus::done)}, day(1));
    }
    for (const char* path : {"a", "a/old", "b"})
        ASSERT_TRUE(
            store->save(FolderRecord{R, QString::fromUtf8(path), {}, 0, 0, {}}).has_value());
    // The lists name what a walk of "a" found: one file and the folder itself. So "a/2.md" and
    // "a/old" are removed, while "b" lies outside the walked path and stays although neither list
    // names it.
    ASSERT_TRUE(store
                    ->forgetUnseen(R, QStringLiteral("a"), {QStringLiteral("a/1.md")},
                                   {QStringLiteral("a")})
                    .has_value());
    QStringList files;
    const auto storedFiles = *store->files(R);
    for (const auto& [path, record] : storedFiles) files.append(path);
    EXPECT_EQ(files, (QStringList{"a/1.md", "b/3.md"}));
    QStringList folders;
    const auto storedFolders = *store->folders(R);
    for (const FolderRecord& folder : storedFolders) folders.append(folder.path);
    EXPECT_EQ(folders, (QStringList{"a", "b"}));
    // The done mark of "a/2.md" goes with its file, leaving those of the other two.
    EXPECT_EQ(count("doneSeen"), 2);

    // Nothing seen anywhere in the root means that nothing of it is kept.
    ASSERT_TRUE(store->forgetUnseen(R, QString(), {}, {}).has_value());
    EXPECT_EQ(count("file") + count("folder") + count("doneSeen"), 0);
}

TEST_F(StoreFiles, ReplaceProjects)
{
    auto project = [](const char* path) {
        return ProjectRecord{R,
                             QString::fromUtf8(path),
                             QStringLiteral("P"),
                             {QStringLiteral("git")},
                             std::nullopt,
                             {},
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt};
    };
    ASSERT_TRUE(store->replaceProjects({project("a"), project("b")}, R).has_value());
    // Two projects with one key cannot both be stored. The call fails as a whole, and the two from
    // before are still there.
    EXPECT_FALSE(store->replaceProjects({project("c"), project("c")}, R).has_value());
    EXPECT_EQ(store->projectRecords()->size(), 2u);
    // An empty list is a valid new state and removes the root's projects.
    ASSERT_TRUE(store->replaceProjects({}, R).has_value());
    EXPECT_TRUE(store->projectRecords()->empty());
}

// A refresh writes only the rows that differ from the stored ones: a changed, a new and a
// gone project each cost a row, and the same projects again cost none.
TEST_F(StoreFiles, ReplacingProjectsWritesOnlyTheRowsThatDiffer)
{
    auto project = [](const char* path, const char* name) {
        ProjectRecord record;
        record.rootID = R;
        record.path = QString::fromUtf8(path);
        record.name = QString::fromUtf8(name);
        record.signalNames = {QStringLiteral("git")};
        record.localCommits = 0;
        return record;
    };
    auto changes = [&] {
        // total_changes() counts the rows written on its own connection since that was opened. It
        // has to be asked through the store's queue, and the difference between two readings is
        // what one call wrote.
        return std::get<qint64>(query(store->db(), QStringLiteral("SELECT total_changes()"))[0][0]);
    };
    const std::vector<ProjectRecord> first = {project("a", "A"), project("b", "B"),
                                              project("c", "C")};
    ASSERT_TRUE(store->replaceProjects(first, R).has_value());
    qint64 before = changes();
    ASSERT_TRUE(store->replaceProjects(first, R).has_value());
    EXPECT_EQ(changes() - before, 0);

    const std::vector<ProjectRecord> second = {project("a", "A"), project("b", "Bee"),
                                               project("d", "D")};
    before = changes();
    ASSERT_TRUE(store->replaceProjects(second, R).has_value());
    // Three rows: b is renamed, d is new and c is gone, while a is the same and costs nothing.
    // Deleting and inserting b again instead of updating it would make four.
    EXPECT_EQ(changes() - before, 3);
    EXPECT_EQ(*store->projectRecords(), second);
    // The same key twice still fails, and leaves what was stored.
    EXPECT_FALSE(store->replaceProjects({project("a", "A"), project("a", "A")}, R).has_value());
    EXPECT_EQ(*store->projectRecords(), second);
}

// The state a batch reached is saved like any other, only its commit relaxed.
TEST_F(StoreFiles, StateSavedAfterABatchReadsBack)
{
    const RootStateRecord state{R, 7, std::nullopt, std::nullopt, {}, day(2)};
    // An older state is stored first, so the second save has to replace a row and not just add
    // one.
    ASSERT_TRUE(
        store->save(RootStateRecord{R, 5, std::nullopt, std::nullopt, {}, day(1)}).has_value());
    ASSERT_TRUE(store->saveRederivable(state).has_value());
    EXPECT_EQ(*store->rootState(R), state);
}

TEST_F(StoreFiles, RemoveRootAndClearCache)
{
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done), item("Open", ItemStatus::open)}, day(1));
    ASSERT_TRUE(
        store->save(RootStateRecord{R, 5, std::nullopt, std::nullopt, {}, day(1)}).has_value());
    ASSERT_TRUE(
        store->save(GrantRecord{R, QByteArray("x"), QStringLiteral("/p"), 0, day(1)}).has_value());
    // One row is put in each table that holds something the user chose or the store was granted,
    // so the two removals below can be told apart by what they spare.
    ASSERT_TRUE(store->setPromoted({R, QStringLiteral("p")}, true).has_value());
    ASSERT_TRUE(store->setBlog({R, QStringLiteral("p")}, true).has_value());
    ASSERT_TRUE(
        store->save(TagLinkRecord{QStringLiteral("t"), R, QStringLiteral("p")}).has_value());
    ASSERT_TRUE(store
                    ->setUIState(QStringLiteral("k"), item("Open", ItemStatus::open).anchor,
                                 QByteArray("v"))
                    .has_value());

    // Clearing the cache drops the root state, the files and the items. The done mark, the open
    // mark, the grant and the promotion stay, which makes the four counted below.
    ASSERT_TRUE(store->clearCache().has_value());
    EXPECT_FALSE(store->rootState(R)->has_value());
    EXPECT_EQ(count("file") + count("item"), 0);
    EXPECT_EQ(count("doneSeen") + count("ideaSeen") + count("rootGrant") + count("promotion"), 4);

    // Removing the root takes those four and the blog mark too.
    ASSERT_TRUE(store->removeRoot(R).has_value());
    EXPECT_EQ(count("doneSeen") + count("ideaSeen") + count("rootGrant") + count("promotion") +
                  count("blog"),
              0);
    // The tag link outlives the root it points to, and so does the interface state, which is
    // stored under a key and an anchor without a root.
    EXPECT_EQ(count("tagLink"), 1);
    EXPECT_EQ(count("uiState"), 1);
}

TEST_F(StoreChoices, Switches)
{
    const RootPath project{R, QStringLiteral("p")};
    ASSERT_TRUE(store->setPromoted(project, true).has_value());
    // Switching on what is already on succeeds and adds no second row.
    ASSERT_TRUE(store->setPromoted(project, true).has_value());
    EXPECT_EQ(store->promotions()->size(), 1u);
    // Switching off something that was not on is no error either.
    ASSERT_TRUE(store->setPromoted({R, QStringLiteral("other")}, false).has_value());
    ASSERT_TRUE(store->setBlog(project, true).has_value());
    ASSERT_TRUE(store->setBlog(project, true).has_value());
    EXPECT_EQ(*store->blogs(), std::vector<RootPath>{project});

    // A dismissal may have an empty root ID, so this one belongs to no stored root.
    ASSERT_TRUE(
        store->dismiss({QString(), QStringLiteral("writing")}, QStringLiteral("tagChoice"), true)
            .has_value());
    ASSERT_TRUE(store->dismiss(project, QStringLiteral("treatAsProject"), true).has_value());
    ASSERT_TRUE(store->dismiss(project, QStringLiteral("treatAsBlog"), true).has_value());
    EXPECT_EQ(store->dismissedSuggestions()->size(), 3u);
    // Two kinds are dismissed for the same project. Taking one back must leave the other, so three
    // dismissals become two.
    ASSERT_TRUE(store->dismiss(project, QStringLiteral("treatAsBlog"), false).has_value());
    EXPECT_EQ(store->dismissedSuggestions()->size(), 2u);

    // The kind alone and the kind followed by a file name are separate keys. Hiding the first does
    // not replace or absorb the second, and both come back.
    const HiddenHealthKey whole{project, QStringLiteral("missingSetup")};
    const HiddenHealthKey single{project, QStringLiteral("missingSetup:README.md")};
    ASSERT_TRUE(store->setHidden({project, QStringLiteral("recency")}, false).has_value());
    ASSERT_TRUE(store->setHidden(whole, true).has_value());
    ASSERT_TRUE(store->setHidden(single, true).has_value());
    EXPECT_EQ(*store->hiddenHealth(), (QSet<HiddenHealthKey>{whole, single}));
}

TEST_F(StoreChoices, NamesAndDocs)
{
    const RootPath project{R, QStringLiteral("p")};
    ASSERT_TRUE(store->setProjectName(project, QStringLiteral("One")).has_value());
    // A project has one name, so the second call replaces the first. Passing no name, further
    // down, removes the row.
    ASSERT_TRUE(store->setProjectName(project, QStringLiteral("Two")).has_value());
    EXPECT_EQ(store->projectNames()->value(project), QStringLiteral("Two"));
    ASSERT_TRUE(store->setProjectName(project, std::nullopt).has_value());
    EXPECT_TRUE(store->projectNames()->isEmpty());

    // For a repeated name the last place counts: A is listed at 0 and at 2 and ends up at 2, after
    // B at 1. Positions are not renumbered, which is why the query finds 2.
    ASSERT_TRUE(store->setProjectEarlierNames(project, {"A", "B", "A"}).has_value());
    EXPECT_EQ(store->projectEarlierNames()->value(project), (QStringList{"B", "A"}));
    EXPECT_EQ(
        query(store->db(),
              QStringLiteral("SELECT position FROM projectEarlierName WHERE name = 'A'"))[0][0],
        SqlValue(qint64(2)));
    ASSERT_TRUE(store->setProjectEarlierNames(project, {}).has_value());
    EXPECT_TRUE(store->projectEarlierNames()->isEmpty());
    // Planted by raw SQL with the later position first, so the order read back must come from the
    // position column and not from the order of insertion.
    execute(
        store->db(),
        QStringLiteral(
            "INSERT INTO projectEarlierName VALUES ('R', 'p', 'Late', 5), ('R', 'p', 'Early', 1)"));
    EXPECT_EQ(store->projectEarlierNames()->value(project), (QStringList{"Early", "Late"}));

    ASSERT_TRUE(store->setDriftDoc(project, QStringLiteral("docs/a.md")).has_value());
    // A project has one such document, so setting another replaces it. Passing none removes it.
    ASSERT_TRUE(store->setDriftDoc(project, QStringLiteral("docs/b.md")).has_value());
    EXPECT_EQ(*store->driftDocs(),
              (QHash<RootPath, QString>{{project, QStringLiteral("docs/b.md")}}));
    ASSERT_TRUE(store->setDriftDoc(project, std::nullopt).has_value());
    EXPECT_TRUE(store->driftDocs()->isEmpty());

    ASSERT_TRUE(
        store->save(TagLinkRecord{QStringLiteral("t"), R, QStringLiteral("p")}).has_value());
    ASSERT_TRUE(store->clearTagLink(QStringLiteral("t")).has_value());
    EXPECT_TRUE(store->tagLinks()->empty());
}

TEST_F(StoreChoices, SeenMarkChanges)
{
    save(QStringLiteral("a.md"),
         std::vector<Item>{item("Done", ItemStatus::done), item("Open", ItemStatus::open)}, day(1));
    const QString key = onlyDoneMark().anchor;
    // An empty list of keys is accepted and changes nothing.
    ASSERT_TRUE(store->setSquashed({}, true).has_value());
    ASSERT_TRUE(store->markDone({}, day(9)).has_value());
    // Neither pair matches a stored mark: the first has an unknown anchor, the second the right
    // anchor under another root. Calls for unknown keys succeed and must not create marks.
    ASSERT_TRUE(
        store->markDone({{R, QStringLiteral("missing")}, {QStringLiteral("other"), key}}, day(9))
            .has_value());
    EXPECT_EQ(count("doneSeen"), 1);
    EXPECT_FALSE(onlyDoneMark().squashed);

    ASSERT_TRUE(store->setSquashed({{R, key}, {R, QStringLiteral("missing")}}, true).has_value());
    EXPECT_TRUE(onlyDoneMark().squashed);
    // Marking as done again starts the mark afresh: it takes the new date and loses both the
    // squashed flag and the first-read flag.
    ASSERT_TRUE(store->markDone({{R, key}}, day(7)).has_value());
    EXPECT_EQ(onlyDoneMark(),
              (DoneSeenRecord{key, R, QStringLiteral("a.md"), day(7), false, false}));

    const RootPath file{R, QStringLiteral("a.md")};
    const QString seenKey = Store::seenKey(item("Open", ItemStatus::open).anchor);
    // The same key comes twice, and the mark ends with day 4, the later of the two dates. The key
    // "x" has no mark and gets none.
    ASSERT_TRUE(store
                    ->markSeen({{file, seenKey, day(3)},
                                {file, seenKey, day(4)},
                                {file, QStringLiteral("x"), day(4)}})
                    .has_value());
    ASSERT_TRUE(store->setStaleSquashed({{file, seenKey}}, true).has_value());
    const IdeaSeenRecord mark = (*store->ideasSeen())[file].at(seenKey);
    // Being marked as seen cleared the first-read flag that the save had set, and the stale flag
    // was set after that.
    EXPECT_EQ(mark, (IdeaSeenRecord{R, QStringLiteral("a.md"), seenKey, day(4), false, true}));
    EXPECT_EQ(count("ideaSeen"), 1);
}

TEST_F(StoreChoices, InterfaceState)
{
    const Anchor anchor{QStringLiteral("a.md"), QStringLiteral("x"), std::nullopt, 1};
    // The outer result says whether the read worked, the inner optional whether anything is
    // stored. A missing entry is a successful read of nothing.
    EXPECT_FALSE(store->uiState(QStringLiteral("k"), anchor)->has_value());
    ASSERT_TRUE(store->setUIState(QStringLiteral("k"), anchor, QByteArray("one")).has_value());
    ASSERT_TRUE(store->setUIState(QStringLiteral("k"), anchor, QByteArray("two")).has_value());
    EXPECT_EQ(store->uiState(QStringLiteral("k"), anchor)->value(), QByteArray("two"));
    // Passing no value removes the entry, which is different from storing an empty one.
    ASSERT_TRUE(store->setUIState(QStringLiteral("k"), anchor, std::nullopt).has_value());
    EXPECT_FALSE(store->uiState(QStringLiteral("k"), anchor)->has_value());
}

TEST(StoreAccess, NestedUseIsRefusedAndReadsCannotWrite)
{
    auto store = Store::openInMemory();
    ASSERT_TRUE(store.has_value());
    Store& s = **store;
    // The inner call needs the queue that the outer read is already using. It must come back with
    // an error, where waiting for the queue would never end.
    auto nested = s.db().read([&](Database&) -> std::expected<void, DatabaseError> {
        auto inner = s.promotions();
        // The inner error is handed on so that the outer result carries it and its kind can be
        // checked.
        if (!inner) return std::unexpected(inner.error());
        return {};
    });
    ASSERT_FALSE(nested.has_value());
    EXPECT_EQ(nested.error().kind, DatabaseError::Kind::misuse);

    // Inside a read the statement must be refused even though it is valid SQL for that table. The
    // empty list after it shows that no row got in.
    auto write = s.db().read([](Database& db) {
        return db.execute(QStringLiteral("INSERT INTO promotion VALUES (?, ?)"),
                          {QStringLiteral("R"), QStringLiteral("a")});
    });
    ASSERT_FALSE(write.has_value());
    EXPECT_EQ(write.error().kind, DatabaseError::Kind::misuse);
    EXPECT_TRUE(s.promotions()->empty());
    // The connection is usable again afterwards.
    EXPECT_TRUE(s.setPromoted({QStringLiteral("R"), QStringLiteral("a")}, true).has_value());
}

TEST(StoreAccess, ValuesAreBoundNeverPasted)
{
    auto store = Store::openInMemory();
    ASSERT_TRUE(store.has_value());
    // Pasted into a statement, this text would close the quoted value and drop the table. Bound as
    // a value it is stored and read back unchanged, as root ID and as path.
    const QString hostile = QStringLiteral("x'); DROP TABLE promotion; --");
    ASSERT_TRUE((*store)->setPromoted({hostile, hostile}, true).has_value());
    const auto promotions = *(*store)->promotions();
    ASSERT_EQ(promotions.size(), 1u);
    EXPECT_EQ(promotions[0].rootID, hostile);
    // Text holding two statements is refused. The promotion is still there afterwards, so the
    // DELETE after the first statement did not run.
    auto twoStatements = (*store)->db().writeWithoutTransaction(
        [](Database& db) { return db.execute(QStringLiteral("SELECT 1; DELETE FROM promotion")); });
    EXPECT_FALSE(twoStatements.has_value());
    EXPECT_EQ((*store)->promotions()->size(), 1u);
}

TEST(StoreAccess, EmptyBlobStaysABlob)
{
    auto store = Store::openInMemory();
    ASSERT_TRUE(store.has_value());
    // An empty value must not turn into NULL or count as a removal. value() on the read throws if
    // the entry is missing, so the line below covers that too.
    ASSERT_TRUE((*store)->setUIState(QStringLiteral("k"), Anchor{}, QByteArray()).has_value());
    EXPECT_EQ((*store)->uiState(QStringLiteral("k"), Anchor{})->value(), QByteArray());
}

// The compact form of the open items' seen marks finds for each item the mark the read of
// them as records finds, with its moment and flags, in whichever file and script.
TEST_F(StoreFiles, CompactSeenMarksFindWhatTheRecordsHold)
{
    // Covers text beyond ASCII, an item without a heading, and a done item, which has no open mark
    // to find.
    const std::vector<Item> items = {
        item("Open", ItemStatus::open), item("Grüße 🚀", ItemStatus::open),
        item("No heading", ItemStatus::open, std::nullopt), item("Done", ItemStatus::done)};
    save(QStringLiteral("a.md"), items, day(1));
    save(QStringLiteral("b.md"), std::vector<Item>{items[1]}, day(2));
    // The second save adds Later, so a.md holds marks from two dates with different first-read
    // flags. Its four open marks and the one in b.md make the five expected.
    save(QStringLiteral("a.md"),
         std::vector<Item>{items[0], items[1], items[2], items[3],
                           item("Later", ItemStatus::open, QStringLiteral("Ü"))},
         day(3));
    ASSERT_TRUE(
        store
            ->setStaleSquashed(
                {{RootPath{R, QStringLiteral("a.md")}, StoredItem::seenKey(items[1].anchor)}}, true)
            .has_value());
    // The records are the reference: each answer of the compact form is compared with what this
    // read has for the same file and key.
    const auto records = *store->ideasSeen();
    const auto compact = OpenSeenMarks::read(*store);
    ASSERT_TRUE(compact.has_value());
    EXPECT_EQ(compact->size(), 5u);
    std::vector<Item> asked = items;
    asked.push_back(item("Later", ItemStatus::open, QStringLiteral("Ü")));
    // No file has this item, so it checks that the compact form also answers with nothing where it
    // should.
    asked.push_back(item("Missing", ItemStatus::open));
    std::string scratch;
    // Declared outside the loop so that the lookups given it carry it from one file to the next,
    // with the files asked in path order. Each file is also looked up without it, and both answers
    // are checked.
    size_t from = 0;
    int found = 0;
    for (const QString& path :
         {QStringLiteral("a.md"), QStringLiteral("b.md"), QStringLiteral("c.md")}) {
        const RootPath file{R, path};
        const OpenSeenMarks::File marks = compact->of(file);
        const OpenSeenMarks::File walked = compact->of(file, &from);
        // For c.md, which has no marks, this gives an empty map, so the compact form is expected
        // to find nothing there.
        const auto ofFile = records.value(file);
        for (const Item& open : asked) {
            const auto record = ofFile.find(StoredItem::seenKey(open.anchor));
            for (const OpenSeenMarks::File& each : {marks, walked}) {
                const std::optional<IdeaSeenRecord> mark = each.find(open.anchor, scratch);
                ASSERT_EQ(mark.has_value(), record != ofFile.end())
                    << path.toStdString() << " " << open.text.toStdString();
                if (!mark) continue;
                ++found;
                EXPECT_EQ(mark->firstSeen, record->second.firstSeen);
                EXPECT_EQ(mark->onFirstRead, record->second.onFirstRead);
                EXPECT_EQ(mark->staleSquashed, record->second.staleSquashed);
            }
        }
    }
    // Five marks are each found by both lookups. Without this count the loop would also pass if
    // the records and the compact form were both empty.
    EXPECT_EQ(found, 2 * 5);
}
