#include "Projects/ActivitySpan.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>
#include <vector>

using namespace quorlen;

// A young project's bars count days of the calendar's zone: a moment a minute either side of a
// local midnight lands on its own day, across a clock change too; moments after now and before
// the eight days are left out.
TEST(ActivitySpanDays, MomentsCountOnTheirLocalDay)
{
    const QTimeZone zone("Europe/Berlin");
    if (!zone.isValid()) GTEST_SKIP() << "no time zone data for Europe/Berlin";
    const Calendar calendar(zone);
    // Clocks went forward on 2026-03-29 at 02:00 local.
    const QDateTime now(QDate(2026, 3, 31), QTime(12, 0), zone);
    const QDateTime started(QDate(2026, 3, 25), QTime(9, 0), zone);
    const auto at = [&](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), zone);
    };
    const std::vector<QDateTime> dates{
        at(31, 0, 1),   at(30, 23, 59), at(30, 0, 0),  at(29, 23, 59), at(29, 3, 0),
        at(28, 23, 59), at(25, 9, 30),  at(23, 12, 0), at(31, 12, 1),
    };
    const ActivitySpan span(dates, started, now, calendar);
    EXPECT_EQ(span.unit, ActivitySpan::Unit::day);
    // Oldest first: Mar 24 .. Mar 31; the days before the start hold no bar.
    const std::vector<std::optional<int>> expected{std::nullopt, 1, 0, 0, 1, 2, 2, 1};
    EXPECT_EQ(span.slotList, expected);

    std::vector<qint64> moments;
    for (const QDateTime& date : dates) moments.push_back(date.toMSecsSinceEpoch());
    EXPECT_EQ(ActivitySpan::ofMoments(moments, started, now, calendar), span);
}
