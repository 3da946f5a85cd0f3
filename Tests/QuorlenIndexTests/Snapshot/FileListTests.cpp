#include "Snapshot/FileList.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace quorlen;

namespace {

struct Entry {
    RootPath file;
    int value = 0;

    bool operator==(const Entry&) const = default;
};

RootPath fileNumber(int number)
{
    return RootPath{QStringLiteral("R"), QStringLiteral("f%1.md").arg(number, 5, 10, QChar(u'0'))};
}

std::vector<Entry> listed(const std::map<RootPath, int>& model)
{
    std::vector<Entry> result;
    for (const auto& [file, value] : model) result.push_back({file, value});
    return result;
}

}  // namespace

// Copies changed a file at a time read as a sorted list changed the same way would, whether
// the changes fill a stretch of files (growing and splitting its chunk) or empty one; the copy
// they came from reads as before.
TEST(FileList, CopiesChangedFileByFileReadAsTheirChanges)
{
    std::mt19937 random(11);
    std::map<RootPath, int> model;
    for (int number = 0; number < 3000; number += 2) model[fileNumber(number)] = number;
    const std::vector<Entry> start = listed(model);
    FileList<Entry> list(start);
    const FileList<Entry> first = list;
    for (int step = 0; step < 6000; ++step) {
        // The first half of the steps fill in the files of one stretch, the rest take files
        // out anywhere or change them.
        const int number = step < 3000 ? 1000 + int(random() % 1500) : int(random() % 3100);
        const RootPath file = fileNumber(number);
        std::optional<Entry> entry;
        if (step < 3000 || random() % 3 == 0) entry = Entry{file, int(random() % 5)};
        list.put(file, entry);
        if (entry)
            model[file] = entry->value;
        else
            model.erase(file);

        ASSERT_EQ(list.size(), model.size());
        const Entry* found = list.find(file);
        ASSERT_EQ(found != nullptr, entry.has_value());
        if (found) {
            EXPECT_EQ(*found, *entry);
        }
        if (step % 500 == 0) {
            const std::vector<Entry> now = listed(model);
            EXPECT_EQ(std::vector<Entry>(list.begin(), list.end()), now);
            EXPECT_EQ(list, FileList<Entry>(now));
        }
    }
    EXPECT_EQ(std::vector<Entry>(list.begin(), list.end()), listed(model));
    EXPECT_EQ(std::vector<Entry>(first.begin(), first.end()), start);
    for (const auto& [file, value] : model) list.put(file, std::nullopt);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.put(fileNumber(4), Entry{fileNumber(4), 4});
    EXPECT_EQ(list, FileList<Entry>({Entry{fileNumber(4), 4}}));
}
