#include "Assembly/SnapshotRows.h"
#include "Store/Store.h"

#include "Support/FixedClock.h"

#include <QTemporaryDir>
#include <QTimeZone>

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
