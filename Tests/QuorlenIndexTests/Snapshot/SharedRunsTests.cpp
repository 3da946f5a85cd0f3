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

// A list that follows many one-value changes stays few runs, keeps sharing the values no change
// touched (the very same objects, never copied), and reads as its picks say; once most values
// have gone, what is left is copied into one run rather than holding the rest.
TEST(SharedRuns, ManySmallChangesKeepTheUntouchedValuesShared)
{
    std::vector<QString> values;
    std::vector<std::ptrdiff_t> fresh;
    for (int at = 0; at < 200; ++at) {
        values.push_back(QString::number(at));
        fresh.push_back(-1);
    }
    const SharedRuns<QString> first = SharedRuns<QString>::merged(nullptr, values, fresh);
    SharedRuns<QString> list = first;
    for (int step = 0; step < 100; ++step) {
        const SharedRuns<QString> earlier = list;
        std::vector<std::ptrdiff_t> picks;
        for (std::ptrdiff_t at = 0; at < 200; ++at) picks.push_back(at == step ? -1 : at);
        const QString changed = QStringLiteral("changed %1").arg(step);
        list = SharedRuns<QString>::merged(&earlier, {changed}, picks);
        values[std::size_t(step)] = changed;
        ASSERT_EQ(list, values) << step;
        EXPECT_LE(list.runs().size(), 16u) << step;
        EXPECT_EQ(&list[199], &first[199]) << step;
        // Every value of the list's own stays the list's to change while it builds.
        EXPECT_EQ(&list.change(std::size_t(step)), &list[std::size_t(step)]);
    }

    // Down to a tenth of the values: the runs would hold far more than are listed.
    const SharedRuns<QString> earlier = list;
    std::vector<std::ptrdiff_t> picks;
    for (std::ptrdiff_t at = 180; at < 200; ++at) picks.push_back(at);
    picks.push_back(-1);
    list = SharedRuns<QString>::merged(&earlier, {QStringLiteral("new")}, picks);
    std::vector<QString> left(values.begin() + 180, values.end());
    left.push_back(QStringLiteral("new"));
    EXPECT_EQ(list, left);
    ASSERT_EQ(list.runs().size(), 1u);
    EXPECT_NE(&list[0], &first[180]);
    EXPECT_EQ(earlier, values);
}

// A list spliced from spans of an earlier one reads as the list merged from the same picks,
// shares the earlier values of its spans, and refuses values of its own that do not fill the
// places outside them exactly.
TEST(SharedRuns, SplicedListsReadAsTheirPicks)
{
    using Span = SharedRuns<QString>::Span;
    const SharedRuns<QString> earlier(std::vector<QString>{"a", "b", "c", "d", "e"});
    struct Case {
        const char* name;
        std::vector<Span> spans;
        std::vector<QString> own;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {"every value kept", {{0, 0, 5}}, {}, {"a", "b", "c", "d", "e"}},
        {"one value changed", {{0, 0, 2}, {3, 3, 2}}, {"x"}, {"a", "b", "x", "d", "e"}},
        {"a value added before all", {{1, 0, 5}}, {"x"}, {"x", "a", "b", "c", "d", "e"}},
        {"values gone and added after", {{0, 2, 2}}, {"x", "y"}, {"c", "d", "x", "y"}},
        {"nothing kept", {}, {"x"}, {"x"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SharedRuns<QString> list =
            SharedRuns<QString>::spliced(earlier, test.own, test.expected.size(), test.spans);
        EXPECT_EQ(list, test.expected);
        for (const Span& span : test.spans)
            for (std::size_t at = 0; at < span.count; ++at)
                EXPECT_EQ(&list[span.at + at], &earlier[span.from + at]);
    }
    EXPECT_THROW(SharedRuns<QString>::spliced(earlier, {"x", "y"}, 5, {{0, 0, 2}, {3, 3, 2}}),
                 std::out_of_range);
    EXPECT_THROW(SharedRuns<QString>::spliced(earlier, {}, 5, {{0, 0, 2}, {3, 3, 2}}),
                 std::out_of_range);
    EXPECT_THROW(SharedRuns<QString>::spliced(earlier, {}, 3, {{0, 3, 3}}), std::out_of_range);
}
