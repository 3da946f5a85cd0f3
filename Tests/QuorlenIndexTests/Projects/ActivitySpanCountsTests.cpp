#include "Projects/ActivitySpan.h"
#include "Projects/MomentCounts.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <random>
#include <vector>

using namespace quorlen;

namespace {

constexpr qint64 kDay = 86'400'000;

// The bars as each moment finds its own: the first day (today first) it does not precede, or
// its age in whole bar widths; moments after now, and before the first bar, are left out.
ActivitySpan oneByOne(const std::vector<qint64>& moments, const std::optional<QDateTime>& started,
                      const QDateTime& now, const Calendar& calendar)
{
    ActivitySpan span = ActivitySpan::ofMoments({}, started, now, calendar);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const int count = ActivitySpan::count;
    const auto began = ActivitySpan::dayStarts(calendar, calendar.day(now), nowMs);
    const qint64 width = span.unit == ActivitySpan::Unit::week ? 7 * kDay : 14 * kDay;
    for (const qint64 moment : moments) {
        if (moment > nowMs) continue;
        int bar = 0;
        if (span.unit == ActivitySpan::Unit::day) {
            if (moment < began[count - 1]) continue;
            while (bar < count && moment < began[size_t(bar)]) ++bar;
        } else {
            bar = int(std::min<qint64>((nowMs - moment) / width, count));
        }
        if (bar >= count) continue;
        auto& slot = span.slotList[size_t(count - 1 - bar)];
        if (slot) ++*slot;
    }
    return span;
}

}  // namespace

// Counted by stretch, from moments kept in order and a few beside them in any order, the bars are
// those each moment finds one by one: moments on a bar's first or last millisecond, after now,
// before the first bar and long before, for projects young enough for days, weeks or fortnights,
// in a zone whose clocks change within the days.
TEST(ActivitySpanCounts, CountedByStretchTheBarsAreThoseOfEachMoment)
{
    const QTimeZone zone("Europe/Berlin");
    const Calendar calendar(zone.isValid() ? zone : QTimeZone::utc());
    // Clocks went forward on 2026-03-29.
    const QDateTime now(QDate(2026, 3, 31), QTime(12, 0), calendar.timeZone);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const auto began = ActivitySpan::dayStarts(calendar, calendar.day(now), nowMs);
    std::mt19937 random(7);
    for (const int startedDaysAgo : {5, 19, 60, 200, -1}) {
        SCOPED_TRACE(startedDaysAgo);
        const std::optional<QDateTime> started =
            startedDaysAgo < 0 ? std::nullopt
                               : std::optional<QDateTime>(now.addDays(-startedDaysAgo));
        std::vector<qint64> moments;
        for (const qint64 edge : began) {
            moments.insert(moments.end(), {edge - 1, edge, edge + 1});
        }
        for (int bar = 0; bar <= ActivitySpan::count; ++bar) {
            for (const qint64 width : {7 * kDay, 14 * kDay})
                moments.insert(moments.end(), {nowMs - bar * width, nowMs - bar * width + 1,
                                               nowMs - (bar + 1) * width + 1});
        }
        moments.insert(moments.end(), {nowMs, nowMs + 1, nowMs - 400 * kDay});
        std::uniform_int_distribution<qint64> anyTime(nowMs - 130 * kDay, nowMs + kDay);
        for (int i = 0; i < 300; ++i) moments.push_back(anyTime(random));

        std::vector<qint64> sorted(moments.begin() + 40, moments.end());
        std::ranges::sort(sorted);
        const std::vector<qint64> beside(moments.begin(), moments.begin() + 40);
        const ActivitySpan expected = oneByOne(moments, started, now, calendar);
        EXPECT_EQ(ActivitySpan::ofCounts(MomentCounts{sorted, beside}, started, now, calendar),
                  expected);
        EXPECT_EQ(ActivitySpan::ofMoments(moments, started, now, calendar), expected);
    }
}

TEST(ActivitySpanCounts, MomentCountsCountAHalfOpenStretchAndFindTheEarliest)
{
    const std::vector<qint64> sorted{1, 3, 3, 5, 9};
    const std::vector<qint64> beside{4, 0, 9};
    const MomentCounts counts{sorted, beside};
    EXPECT_EQ(counts.in(3, 9), 4);   // 3, 3, 5 and 4
    EXPECT_EQ(counts.in(9, 10), 2);  // both 9s
    EXPECT_EQ(counts.in(5, 5), 0);
    EXPECT_EQ(counts.in(9, 3), 0);
    EXPECT_EQ(counts.earliest(), 0);
    EXPECT_EQ((MomentCounts{sorted, {}}.earliest()), 1);
    EXPECT_EQ((MomentCounts{}.earliest()), std::nullopt);
}
