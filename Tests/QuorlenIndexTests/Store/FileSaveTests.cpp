#include "Parsers/DocumentParser.h"
#include "Store/FileSave.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

std::vector<Item> itemsOf(const QString& text)
{
    return DocumentParser::parse(text, QStringLiteral("notes.md"), {}, {}).items;
}

}  // namespace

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

    EXPECT_EQ(made->record, kept->record);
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
