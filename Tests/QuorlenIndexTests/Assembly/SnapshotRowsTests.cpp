#include "Assembly/SnapshotRows.h"
#include "Store/Store.h"

#include "Support/FixedClock.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QString R = QStringLiteral("R");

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

Item openItem(const QString& path, qsizetype line)
{
    const QString text = QStringLiteral("- [ ] task %1 #todo").arg(line);
    return Item{.path = path,
                .line = line,
                .text = text,
                .source = ItemSource::taggedLine(),
                .anchor = Anchor{path, text, std::nullopt, quint64(line)}};
}

}  // namespace

// A full read of an index on disk (read beside its connection, which then lets go of its
// cache, and of the rows and marks the items were made of) keeps every file's row and items;
// reading again after that gives the same rows.
TEST(SnapshotRows, AFullReadKeepsEveryRowAndItem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")), clock, Calendar());
    ASSERT_TRUE(store.has_value());
    for (int file = 0; file < 5; ++file) {
        const QString path = QStringLiteral("n%1.md").arg(file);
        std::vector<Item> items;
        for (int line = 0; line <= file; ++line) items.push_back(openItem(path, line));
        ASSERT_TRUE((*store)->save(fileRow(path), items, clock.now()).has_value());
    }

    SnapshotRows rows;
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_EQ(rows.files().size(), 5u);
    EXPECT_EQ(rows.items().size(), 5u);
    EXPECT_EQ(rows.itemCount(), 15u);
    const auto& last = *rows.items().at(RootPath{R, QStringLiteral("n4.md")});
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[4].item.text, QStringLiteral("- [ ] task 4 #todo"));
    EXPECT_TRUE(last[4].seenSince.has_value());

    const std::vector<FileRecord> files = rows.files();
    std::vector<IndexedItem> items;
    for (const auto& [file, run] : rows.items())
        items.insert(items.end(), run->begin(), run->end());
    rows.clear();
    ASSERT_TRUE(rows.update(**store).has_value());
    EXPECT_EQ(rows.files(), files);
    std::vector<IndexedItem> again;
    for (const auto& [file, run] : rows.items())
        again.insert(again.end(), run->begin(), run->end());
    EXPECT_EQ(again, items);
}

// The item rows come by file in place order (by code point, so a name past U+FFFF sorts after
// one below it), each file's by line, however the table came to hold them: files saved out of
// order, saved again later, their items saved out of line order.
TEST(SnapshotRows, ItemRowsComeInPlaceOrderHoweverTheyWereSaved)
{
    const QString wide = QStringLiteral("\uFF21.md");
    const QString astral = QString::fromUtf8("\xF0\x9F\x98\x80.md");
    const std::vector<std::vector<QString>> saves = {
        {QStringLiteral("a.md"), QStringLiteral("b.md"), QStringLiteral("c.md")},
        {QStringLiteral("c.md"), QStringLiteral("b.md"), QStringLiteral("a.md")},
        {QStringLiteral("a.md"), QStringLiteral("b.md"), QStringLiteral("c.md"),
         QStringLiteral("a.md"), QStringLiteral("b.md")},
        {astral, wide, QStringLiteral("b.md"), astral, QStringLiteral("a.md")},
    };
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    for (const std::vector<QString>& order : saves) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")), clock, Calendar());
        ASSERT_TRUE(store.has_value());
        std::vector<RootPath> files;
        for (const QString& path : order) {
            std::vector<Item> items{openItem(path, 2), openItem(path, 0), openItem(path, 1)};
            ASSERT_TRUE((*store)->save(fileRow(path), items, clock.now()).has_value());
            files.push_back(RootPath{R, path});
        }
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        std::vector<std::pair<QString, qint64>> expected;
        for (const RootPath& file : files)
            for (qint64 line = 0; line < 3; ++line) expected.emplace_back(file.path, line);

        auto rows = (*store)->itemPayloads();
        ASSERT_TRUE(rows.has_value());
        std::vector<std::pair<QString, qint64>> read;
        for (const Store::ItemPayload& row : *rows) read.emplace_back(row.path, row.line);
        EXPECT_EQ(read, expected) << order.size() << " saves";

        SnapshotRows snapshotRows;
        ASSERT_TRUE(snapshotRows.update(**store).has_value());
        ASSERT_EQ(snapshotRows.items().size(), files.size());
        for (const auto& [file, run] : snapshotRows.items()) {
            ASSERT_EQ(run->size(), 3u);
            for (qsizetype line = 0; line < 3; ++line)
                EXPECT_EQ((*run)[size_t(line)].item.line, line) << file.path.toStdString();
        }
    }
}

// A kept row leaves out what no snapshot reads (the content hash) and gives its headings
// apart, shared with any copy of them; a change of the headings alone is a change of the file.
TEST(SnapshotRows, KeptRowsGiveTheirHeadingsApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")), clock, Calendar());
    ASSERT_TRUE(store.has_value());
    const QString path = QStringLiteral("n.md");
    const RootPath place{R, path};
    const auto save = [&](const QString& title) {
        FileRecord row = fileRow(path);
        row.hash = QByteArray(32, 'h');
        row.headings = std::vector<SectionFocus::Heading>{
            {.line = 0, .level = 1, .title = title, .focus = false, .end = 9}};
        const std::vector<Item> items{openItem(path, 1)};
        return (*store)->save(row, items, clock.now()).has_value();
    };
    ASSERT_TRUE(save(QStringLiteral("One")));

    SnapshotRows rows;
    ASSERT_TRUE(rows.update(**store).has_value());
    const FileRecord* row = rows.file(place);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->hash.has_value());
    EXPECT_FALSE(row->headings.has_value());
    const SnapshotRows::Headings* headings = rows.headings(*row);
    ASSERT_NE(headings, nullptr);
    ASSERT_EQ(headings->size(), 1);
    EXPECT_EQ(headings->front().title, QStringLiteral("One"));
    const FileRecord copy = *row;
    EXPECT_EQ(rows.headings(copy), headings);
    EXPECT_EQ(rows.items().find(place)->first.path.constData(), row->path.constData());

    const auto before = SnapshotRows::changes(**store);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(save(QStringLiteral("Two")));
    const auto after = SnapshotRows::changes(**store);
    ASSERT_TRUE(after.has_value());
    rows.touched(R, {path}, *after - *before);
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_TRUE(rows.changes().has_value());
    ASSERT_TRUE(rows.changes()->contains(place));
    const SnapshotRows::Before& was = rows.changes()->at(place);
    ASSERT_TRUE(was.headings.has_value());
    EXPECT_EQ(was.headings->front().title, QStringLiteral("One"));
    EXPECT_EQ(rows.headings(*rows.file(place))->front().title, QStringLiteral("Two"));
}

// The folder and project rows are read again only after the store wrote such rows, or when
// rows changed that no one accounted for; until then every update hands out the same read.
TEST(SnapshotRows, FolderAndProjectRowsAreReadAgainOnlyAfterTheyWereWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")), clock, Calendar());
    ASSERT_TRUE(store.has_value());
    const auto folder = [](const QString& path, const QStringList& markers) {
        FolderRecord record;
        record.rootID = R;
        record.path = path;
        record.markers = markers;
        return record;
    };
    ASSERT_TRUE((*store)->save(folder(QStringLiteral("a"), {})).has_value());

    SnapshotRows rows;
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_EQ(rows.folders()->size(), 1u);
    const std::vector<FolderRecord>* first = &*rows.folders();

    // A file's row changes nothing of the folders.
    ASSERT_TRUE((*store)->save(fileRow(QStringLiteral("a/n.md")), {}, clock.now()).has_value());
    rows.touched(R, {QStringLiteral("a/n.md")}, 1);
    ASSERT_TRUE(rows.update(**store).has_value());
    EXPECT_EQ(&*rows.folders(), first);

    // A folder's row, saved alone or in a block, and the projects replaced.
    ASSERT_TRUE((*store)->save(folder(QStringLiteral("a"), {QStringLiteral(".git")})).has_value());
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_EQ(rows.folders()->size(), 1u);
    EXPECT_EQ(rows.folders()->front().markers, QStringList{QStringLiteral(".git")});
    Store::WriteBlock block;
    block.rootID = R;
    block.folders.push_back(folder(QStringLiteral("b"), {}));
    ASSERT_TRUE((*store)->save(block, clock.now()).has_value());
    ASSERT_TRUE(rows.update(**store).has_value());
    EXPECT_EQ(rows.folders()->size(), 2u);
    ProjectRecord project;
    project.rootID = R;
    project.path = QStringLiteral("a");
    project.name = QStringLiteral("A");
    ASSERT_TRUE((*store)->replaceProjects({project}, R).has_value());
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_EQ(rows.projectRows()->size(), 1u);
    EXPECT_EQ(rows.projectRows()->front().name, QStringLiteral("A"));

    // A row written past the store is not counted, but the changes no one accounted for make
    // the next update read everything again.
    ASSERT_TRUE((*store)
                    ->db()
                    .write([](Database& db) {
                        return db.execute(
                            QStringLiteral("DELETE FROM \"folder\" WHERE \"path\" = 'b'"));
                    })
                    .has_value());
    ASSERT_TRUE(rows.update(**store).has_value());
    ASSERT_EQ(rows.folders()->size(), 1u);
    EXPECT_EQ(rows.folders()->front().path, QStringLiteral("a"));
}
