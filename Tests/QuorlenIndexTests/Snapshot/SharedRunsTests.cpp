#include "Snapshot/SharedRuns.h"

#include <QString>

#include <gtest/gtest.h>

using namespace quorlen;

// A merged list reads as its picks say, shares the earlier values it picks (the very same
// objects), and copies everything into one run of its own once it would hold too many runs.
TEST(SharedRuns, MergedListsSharePickedValuesAndStayFewRuns)
{
    SharedRuns<QString> list =
        SharedRuns<QString>::merged(nullptr, {"a", "b", "c"}, {-1, -1, -1}, 3);
    ASSERT_EQ(list.runs().size(), 1u);
    const SharedRuns<QString> first = list;
    for (int step = 0; step < 4; ++step) {
        const SharedRuns<QString> earlier = list;
        list = SharedRuns<QString>::merged(&earlier, {QString::number(step)}, {0, -1, 2}, 3);
        EXPECT_EQ(list, (std::vector<QString>{"a", QString::number(step), "c"}));
        EXPECT_LE(list.runs().size(), 3u);
        if (list.runs().size() > 1) {
            EXPECT_EQ(&list[0], &earlier[0]);
            EXPECT_EQ(&list.back(), &earlier.back());
        }
    }
    // Every list keeps its values whatever became of the lists after it.
    EXPECT_EQ(first, (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(list.at(1), "3");
    EXPECT_THROW(list.at(3), std::out_of_range);
}
