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

// The last days' beginnings are worked out from today's where the zone's offset held still, and
// asked of the zone day by day where it changed: either way each is the day's first moment.
TEST(ActivitySpanDays, DayStartsAreEachDaysFirstMoment)
{
    struct Case {
        const char* zone;
        QDate today;
    };
    const Case cases[] = {
        {"UTC", QDate(2026, 3, 31)},
        {"Europe/Berlin", QDate(2026, 6, 15)},       // summer, no change near
        {"Europe/Berlin", QDate(2026, 3, 31)},       // two days after clocks went forward
        {"Europe/Berlin", QDate(2026, 10, 25)},      // the day clocks go back
        {"Australia/Lord_Howe", QDate(2026, 4, 8)},  // a half-hour change days before
        {"America/Sao_Paulo", QDate(2026, 1, 10)},   // no daylight time any more
        {"Asia/Kolkata", QDate(2026, 7, 1)},         // a half-hour offset, never changed
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        if (!zone.isValid()) continue;
        const Calendar calendar(zone);
        const qint64 noon = QDateTime(c.today, QTime(12, 0), zone).toMSecsSinceEpoch();
        const auto began = ActivitySpan::dayStarts(calendar, c.today, noon);
        for (int n = 0; n < ActivitySpan::count; ++n)
            EXPECT_EQ(began[size_t(n)],
                      calendar.startOfDay(c.today.addDays(-n)).toMSecsSinceEpoch())
                << c.zone << " " << c.today.toString(Qt::ISODate).toStdString() << " day -" << n;
    }
}
