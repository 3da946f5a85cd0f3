#include "Parsers/DocumentParser.h"
#include "Store/FileSave.h"
#include "Store/ItemRecord.h"
#include "Store/StoredItem.h"
#include "Store/ValueStorage.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

std::vector<Item> itemsOf(const QString& text)
{
    return DocumentParser::parse(text, QStringLiteral("notes.md"), {}, {}).items;
}

// An item's row as the item table's record encodes it, with its keys: what a save's rows held
// before they were packed straight from the items.
PreparedItemRow recordRow(const Item& item, const FileRecord& file, const QDateTime& moment)
{
    ItemRecord record;
    record.rootID = file.rootID;
    record.path = file.path;
    record.line = item.line;
    record.kind = toRaw(item.kind);
    record.status =
        item.status == ItemStatus::done ? QStringLiteral("done") : QStringLiteral("open");
    if (auto priority = item.priority()) record.priority = priority->toRaw();
    record.focus = item.isFocus();
    record.snoozed = item.isSnoozed(moment, Calendar());
    record.payload = StoredItem(item);
    PreparedItemRow row;
    row.values = *record.encode();
    if (item.status == ItemStatus::done) row.doneKey = *ValueStorage::json(item.anchor.toJson());
    row.seenKey = StoredItem::seenKey(item.anchor);
    return row;
}

}  // namespace

// The rows a save packs straight from its items are the rows of the items' records: every
// column (the payload's compact form included) and both keys, for items of every source and
// shape, with and without a heading, done or open, with texts beyond ASCII.
TEST(FileSave, RowsAreTheItemsRecords)
{
    const struct {
        const char* path;
        const char* text;
    } files[] = {
        {"notes.md",
         "---\ntags: [garden]\n---\n# Week \u00e9t\u00e9\n"
         "- [ ] write the report #todo #p1 #focus\n"
         "- [x] send the invoice #todo \U0001F600\n"
         "## Later/\"quoted\"\n"
         "- [ ] call the bank #todo #snooze:2026-04-01 #p0\n"
         "- [ ] and again #todo #snooze:2026-03-01\n"
         "An idea worth keeping #idea\n"
         "## Bugs #bug\n"
         "- the window flickers\n"
         "  - under load\n"},
        {"TODO.md",
         "# Now\n- [ ] ship it\n- [x] tag the build #p2\n  more of it\n- [ ] caf\u00e9\n"},
        {"BUGS.md", "- [ ] crash on start\n- [x] slow search\n"},
    };
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        FileRecord record;
        record.rootID = QStringLiteral("r");
        record.path = QString::fromUtf8(file.path);
        std::vector<Item> items =
            DocumentParser::parse(QString::fromUtf8(file.text), record.path, {}, {}).items;
        ASSERT_GE(items.size(), 2u);
        // The members no parse above sets, on copies of its items.
        Item extra = items.front();
        extra.block = LineRange{2, 9};
        extra.childLines = {3, 4, 70000};
        extra.patternText = QStringLiteral("captured \u00e9");
        extra.section = std::nullopt;
        extra.anchor.heading = std::nullopt;
        extra.source = ItemSource::taskFile(TaskShape{});
        items.push_back(extra);
        extra.text = QString(QChar(0xD800)) + QStringLiteral(" lone");
        extra.anchor.text = extra.text;
        extra.status = ItemStatus::done;
        extra.source = ItemSource::sectionChild();
        items.push_back(extra);

        const auto save = FileSave::make(record, std::optional(items), true, moment, Calendar());
        ASSERT_TRUE(save.has_value());
        ASSERT_TRUE(save->items.has_value());
        ASSERT_EQ(save->items->size(), items.size());
        // Packed from the records' rows, as saves packed them before: texts read back as their
        // UTF-8 gives them.
        PreparedItemRows expected;
        for (const Item& item : items) expected.append(recordRow(item, record, moment));
        for (size_t i = 0; i < items.size(); ++i) {
            const PreparedItemRow row = (*save->items)[i];
            EXPECT_EQ(row.values, expected[i].values) << "row " << i;
            EXPECT_EQ(row.doneKey, expected[i].doneKey) << "row " << i;
            EXPECT_EQ(row.seenKey, expected[i].seenKey) << "row " << i;
        }
    }
}

// A save made from items handed over (each let go once its row is made) is the save made from
// items that are kept: the same record, the same rows with the same keys, in the same order.
TEST(FileSave, ItemsHandedOverMakeTheSameRowsAsItemsKept)
{
    const QString text = QStringLiteral(
        "# Week\n"
        "- [ ] write the report #todo\n"
        "- [x] send the invoice #todo\n"
        "## Later\n"
        "- [ ] call the bank #todo #snooze:2026-04-01\n"
        "An idea worth keeping #idea\n");
    const std::vector<Item> items = itemsOf(text);
    ASSERT_EQ(items.size(), 4u);
    FileRecord record;
    record.rootID = QStringLiteral("r");
    record.path = QStringLiteral("notes.md");
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

    const auto kept = FileSave::make(record, std::optional(items), true, moment, Calendar());
    std::optional<std::vector<Item>> handed(items);
    const auto made = FileSave::make(record, std::move(handed), true, moment, Calendar());
    ASSERT_TRUE(kept.has_value());
    ASSERT_TRUE(made.has_value());
    EXPECT_FALSE(handed.has_value());

    EXPECT_EQ(made->rootID, kept->rootID);
    EXPECT_EQ(made->path, kept->path);
    EXPECT_EQ(made->values, kept->values);
    EXPECT_EQ(made->isNew, kept->isNew);
    ASSERT_TRUE(made->items && kept->items);
    ASSERT_EQ(made->items->size(), kept->items->size());
    for (size_t i = 0; i < kept->items->size(); ++i) {
        const FileSave::ItemRow& ours = (*made->items)[i];
        const FileSave::ItemRow& theirs = (*kept->items)[i];
        EXPECT_EQ(ours.values, theirs.values) << "row " << i;
        EXPECT_EQ(ours.doneKey, theirs.doneKey) << "row " << i;
        EXPECT_EQ(ours.seenKey, theirs.seenKey) << "row " << i;
    }
    EXPECT_TRUE((*kept->items)[1].doneKey.has_value());
}
