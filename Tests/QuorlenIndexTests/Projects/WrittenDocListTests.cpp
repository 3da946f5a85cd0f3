#include "Projects/WrittenDocList.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <random>

using namespace quorlen;

namespace {

// Newest first, then by file, as a project's documents are listed.
bool newer(const WrittenDoc& a, const WrittenDoc& b)
{
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.file < b.file;
}

WrittenDoc doc(int file, int day)
{
    WrittenDoc made;
    made.file = {QStringLiteral("R"), QStringLiteral("n%1.md").arg(file, 5, 10, QChar(u'0'))};
    made.title = made.file.path;
    made.modified = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(0, 0), QTimeZone::utc());
    return made;
}

}  // namespace

// Documents taken out and put in, many at a time and one by one, across the runs a long list is
// kept in, leave the list a sorted vector would be; copies made on the way keep what they had.
TEST(WrittenDocList, PatchesMatchASortedVectorAndLeaveCopiesAlone)
{
    std::mt19937 random(7);
    for (const int count : {0, 1, 600}) {
        SCOPED_TRACE(count);
        std::vector<WrittenDoc> reference;
        for (int at = 0; at < count; ++at) reference.push_back(doc(at, int(random() % 40)));
        std::sort(reference.begin(), reference.end(), newer);
        WrittenDocList list(reference);
        ASSERT_EQ(list.toVector(), reference);
        for (int round = 0; round < 300; ++round) {
            const WrittenDocList copy = list;
            const std::vector<WrittenDoc> copied = reference;
            const int file = int(random() % unsigned(count + 20));
            const RootPath path = doc(file, 0).file;
            const auto had = std::find_if(reference.begin(), reference.end(),
                                          [&](const WrittenDoc& d) { return d.file == path; });
            // Taken out by its document, or by its file alone when the document is not known.
            if (had != reference.end()) {
                const bool byDoc = random() % 2 == 0;
                EXPECT_TRUE(byDoc ? list.remove(*had, newer) : list.removeFile(had->file));
                reference.erase(had);
            } else {
                EXPECT_FALSE(list.removeFile(path));
            }
            // Put in again, most often as the newest.
            if (random() % 4 != 0) {
                const WrittenDoc made = doc(file, random() % 3 == 0 ? int(random() % 40) : 60);
                list.insert(made, newer);
                reference.insert(std::upper_bound(reference.begin(), reference.end(), made, newer),
                                 made);
            }
            ASSERT_EQ(list.size(), reference.size());
            ASSERT_EQ(list.toVector(), reference);
            if (round % 50 == 0) {
                EXPECT_TRUE(list == WrittenDocList(reference));
            }
            EXPECT_EQ(copy.toVector(), copied);
            EXPECT_EQ(copy == list, copied == reference);
        }
    }

    // Documents put in one after another as the newest, as edits do, split the run they land in
    // once it grows long.
    WrittenDocList growing;
    std::vector<WrittenDoc> expected;
    for (int at = 0; at < 1200; ++at) {
        growing.insert(doc(at, at), newer);
        expected.insert(expected.begin(), doc(at, at));
    }
    EXPECT_EQ(growing.toVector(), expected);
    EXPECT_TRUE(growing == WrittenDocList(expected));
}
