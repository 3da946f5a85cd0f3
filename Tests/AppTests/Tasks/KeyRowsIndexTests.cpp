#include "TaskFixture.h"

#include "Tasks/KeyRowsIndex.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const TaskList> listOf(const QString& text)
{
    auto made = std::make_shared<TaskList>();
    made->groups.push_back(group(
        u"web"_s, {section(u"TODO"_s, u"web/TODO.md"_s,
                           {task(u"web/TODO.md"_s, 0, text), task(u"web/TODO.md"_s, 1, u"b"_s)})}));
    made->p0 = {task(u"web/TODO.md"_s, 1, u"b"_s)};
    return made;
}

// The rows of a list held shared are walked once and given again while it lives; a list not
// held, or another list, is walked for itself, and each answer is the walk of the list asked.
TEST(KeyRowsIndex, TheRowsOfASharedListAreWalkedOnce)
{
    KeyRowsIndex index;
    const auto shown = listOf(u"a"_s);
    const auto first = index.rows(*shown, shown);
    EXPECT_EQ(index.rows(*shown, shown), first);
    ASSERT_EQ(first->size(), 3u);
    EXPECT_EQ((*first)[0].item, &shown->p0[0]);
    EXPECT_EQ((*first)[1].item, &shown->groups[0].sections[0].rows[0].get());

    // Another list, not held: its own rows, walked each time, and the kept ones stay.
    const TaskList other = *listOf(u"c"_s);
    const auto walked = index.rows(other, nullptr);
    EXPECT_EQ((*walked)[1].item->item.anchor.text, u"c"_s);
    EXPECT_NE(index.rows(other, nullptr), walked);
    EXPECT_EQ(index.rows(*shown, shown), first);
}

// Two pages follow the same keys with their own lists: asked in turns, neither is walked
// again; a list beyond the last few asked about is walked again, the others stay.
TEST(KeyRowsIndex, TheListsOfTheLastFewViewsAreKeptTogether)
{
    KeyRowsIndex index;
    const auto today = listOf(u"a"_s);
    const auto tasks = listOf(u"b"_s);
    const auto todayRows = index.rows(*today, today);
    const auto tasksRows = index.rows(*tasks, tasks);
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(index.rows(*today, today), todayRows);
        EXPECT_EQ(index.rows(*tasks, tasks), tasksRows);
    }

    std::vector<std::shared_ptr<const TaskList>> newer;
    for (size_t at = 0; at < KeyRowsIndex::keptLists; ++at) {
        newer.push_back(listOf(QString::number(at)));
        index.rows(*newer.back(), newer.back());
    }
    const auto again = index.rows(*today, today);
    EXPECT_NE(again, todayRows);
    EXPECT_EQ((*again)[1].item, &today->groups[0].sections[0].rows[0].get());
    EXPECT_EQ(index.rows(*newer.back(), newer.back()), index.rows(*newer.back(), newer.back()));
}

// Once the list is let go of, its rows are not given for a list made in its place.
TEST(KeyRowsIndex, ALetGoListsRowsAreNotGivenAgain)
{
    KeyRowsIndex index;
    auto shown = listOf(u"a"_s);
    const auto first = index.rows(*shown, shown);
    shown.reset();
    const auto again = listOf(u"z"_s);
    const auto rows = index.rows(*again, again);
    EXPECT_NE(rows, first);
    EXPECT_EQ((*rows)[1].item->item.anchor.text, u"z"_s);
}

}  // namespace
