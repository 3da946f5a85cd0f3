/*
 * Checks the snooze choices: their raw strings and two sets of titles, and the calendar day on
 * which an item snoozed at a given moment wakes. The day is worked out in the calendar's zone, not
 * that of the moment passed in, and only then turned into a point in time with start(). The dates
 * are picked around month ends, a year end and clock changes, where adding a fixed number of hours
 * would go wrong.
 */
#include "TaskList/SnoozeLength.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorlen;

namespace {

QDateTime at(const QTimeZone& zone, int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

}  // namespace

TEST(SnoozeLength, RawValuesAndTitles)
{
    QStringList raws, titles, menus;
    for (const SnoozeLength length : allCases<SnoozeLength>()) {
        raws << toRaw(length);
        titles << title(length);
        menus << menuTitle(length);
        // Each raw string must read back as the same case, or a stored value would change its
        // meaning.
        EXPECT_EQ(fromRaw<SnoozeLength>(toRaw(length)), length);
    }
    EXPECT_EQ(raws, (QStringList{"oneDay", "twoDays", "oneWeek", "oneMonth", "noDate"}));
    EXPECT_EQ(titles, (QStringList{"1 Day", "2 Days", "1 Week", "1 Month", "No Date"}));
    EXPECT_EQ(menus, (QStringList{"Tomorrow", "In 2 Days", "In a Week", "In a Month", "No Date"}));
    // Matching is case-sensitive, and unknown or empty text gives no value instead of a default.
    EXPECT_EQ(fromRaw<SnoozeLength>(u"OneDay"), std::nullopt);
    EXPECT_EQ(fromRaw<SnoozeLength>(u""), std::nullopt);
}

TEST(SnoozeLength, DayCountsCalendarDaysInTheCalendarsZone)
{
    const QTimeZone berlin("Europe/Berlin");
    const Calendar calendar(berlin);
    struct Case {
        SnoozeLength length;
        QDateTime from;
        std::optional<SnoozeDay> day;
    };
    // A month from 31 January has no matching day in February, so it lands on the last one: the
    // 29th in 2024, the 28th in 2023.
    const std::vector<Case> cases{
        {SnoozeLength::oneMonth, at(berlin, 2024, 1, 31, 20), SnoozeDay{2024, 2, 29}},
        {SnoozeLength::oneMonth, at(berlin, 2023, 1, 31, 20), SnoozeDay{2023, 2, 28}},
        {SnoozeLength::oneDay, at(berlin, 2024, 1, 31, 23, 30), SnoozeDay{2024, 2, 1}},
        // 23:30 UTC is already the next day in Berlin.
        {SnoozeLength::oneDay, at(QTimeZone::utc(), 2024, 1, 31, 23, 30), SnoozeDay{2024, 2, 2}},
        // Across the spring change the day has 23 hours; still the next calendar day.
        {SnoozeLength::oneDay, at(berlin, 2024, 3, 30, 23, 50), SnoozeDay{2024, 3, 31}},
        {SnoozeLength::twoDays, at(berlin, 2024, 12, 30, 9), SnoozeDay{2025, 1, 1}},
        {SnoozeLength::oneWeek, at(berlin, 2024, 10, 25, 22), SnoozeDay{2024, 11, 1}},
        {SnoozeLength::noDate, at(berlin, 2024, 1, 31, 20), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(day(c.length, c.from, calendar), c.day)
            << qPrintable(toRaw(c.length)) << " from " << qPrintable(c.from.toString(Qt::ISODate));
    }
}

TEST(SnoozeLength, ADayWhoseMidnightIsSkippedStartsAtItsFirstMoment)
{
    // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    const Calendar calendar(saoPaulo);
    const std::optional<SnoozeDay> woken =
        day(SnoozeLength::oneDay, at(saoPaulo, 2018, 11, 3, 22), calendar);
    // Stops the test here when there is no day, because the next line dereferences it.
    ASSERT_EQ(woken, (SnoozeDay{2018, 11, 4}));
    EXPECT_EQ(woken->start(calendar), at(saoPaulo, 2018, 11, 4, 1));
}
