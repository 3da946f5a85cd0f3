#include "Snapshot/FileTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace quorlen;

namespace {

RootPath fileNumber(int number)
{
    return RootPath{QStringLiteral("R"), QStringLiteral("f%1.md").arg(number)};
}

QHash<RootPath, int> entries(const FileTable<int>& table)
{
    QHash<RootPath, int> result;
    table.forEach([&](const RootPath& file, int value) {
        EXPECT_FALSE(result.contains(file));
        result.insert(file, value);
    });
    return result;
}

}  // namespace

// Copies changed a file at a time, past the point where the recent changes are folded in,
// read as a plain hash changed the same way would; the copy they came from reads as before.
TEST(FileTable, CopiesChangedFileByFileReadAsTheirChanges)
{
    std::mt19937 random(7);
    QHash<RootPath, int> start;
    for (int number = 0; number < 300; ++number) start.insert(fileNumber(number), number);
    FileTable<int> table(start);
    QHash<RootPath, int> model = start;
    const FileTable<int> first = table;
    for (int step = 0; step < 3000; ++step) {
        const RootPath file = fileNumber(int(random() % 400));
        const int pick = int(random() % 4);
        // Taken out, set back to its first value, or given a new one.
        std::optional<int> value;
        if (pick == 1 && start.contains(file)) value = start.value(file);
        if (pick >= 2) value = int(random() % 5);
        const FileTable<int> before = table;
        table.put(file, value);
        if (value)
            model.insert(file, *value);
        else
            model.remove(file);

        ASSERT_EQ(table.size(), model.size());
        const int* found = table.find(file);
        ASSERT_EQ(found != nullptr, value.has_value());
        if (found) {
            EXPECT_EQ(*found, *value);
        }
        EXPECT_EQ(table.value(file), model.value(file));
        if (step % 250 == 0) {
            EXPECT_EQ(entries(table), model);
            EXPECT_EQ(table, FileTable<int>(model));
            EXPECT_EQ(FileTable<int>(model), table);
        }
        EXPECT_EQ(before == table, entries(before) == model);
    }
    EXPECT_EQ(entries(first), start);
    EXPECT_EQ(first, FileTable<int>(start));
}

// Putting what a table already holds changes nothing, so a copy stays shared with it.
TEST(FileTable, PuttingWhatItHoldsKeepsItShared)
{
    const FileTable<int> table{{fileNumber(1), 1}, {fileNumber(2), 2}};
    FileTable<int> copy = table;
    copy.put(fileNumber(1), 1);
    copy.put(fileNumber(3), std::nullopt);
    EXPECT_TRUE(copy.isSharedWith(table));
    copy.put(fileNumber(1), 5);
    EXPECT_FALSE(copy.isSharedWith(table));
    EXPECT_EQ(table.value(fileNumber(1)), 1);
    EXPECT_EQ(copy.value(fileNumber(1)), 5);
}
