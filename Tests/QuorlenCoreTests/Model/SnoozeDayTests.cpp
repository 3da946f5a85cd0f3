/*
 * Checks SnoozeDay, a plain year, month and day, from reading and writing its text to finding its
 * place in time. Parsing, description and ordering need no zone, whereas make, start and the
 * adding methods take a Calendar, since the zone decides which day a moment belongs to and when a
 * day begins. Zones whose clocks change, one of them at midnight, are used to show that the
 * arithmetic works in days and not in hours.
 */
#include "Model/SnoozeDay.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorlen;
using namespace quorlen::support;

TEST(SnoozeDay, ReadsOnlyTheStrictForm)
{
    struct Case {
        QString text;
        std::optional<SnoozeDay> day;
    };
    // The form is four, two and two ASCII digits with hyphens between, and the date must exist:
    // 2024-02-29 is read, 2025-02-29 is not, as 2025 is no leap year. Nothing is trimmed or filled
    // in. "+025-03-07" has the right length and would pass if the year went through an ordinary
    // number reader that accepts a sign.
    const std::vector<Case> cases = {
        {QStringLiteral("2025-03-07"), SnoozeDay{2025, 3, 7}},
        {QStringLiteral("2024-02-29"), SnoozeDay{2024, 2, 29}},
        {QStringLiteral("2025-12-31"), SnoozeDay{2025, 12, 31}},
        {QStringLiteral("2025-02-29"), std::nullopt},
        {QStringLiteral("2025-04-31"), std::nullopt},
        {QStringLiteral("2025-13-01"), std::nullopt},
        {QStringLiteral("2025-00-10"), std::nullopt},
        {QStringLiteral("2025-01-00"), std::nullopt},
        {QStringLiteral("2025-01-32"), std::nullopt},
        {QStringLiteral("2025-3-7"), std::nullopt},
        {QStringLiteral("25-03-07"), std::nullopt},
        {QStringLiteral("2025/03/07"), std::nullopt},
        {QStringLiteral("2025-03-07-01"), std::nullopt},
        {QStringLiteral("2025--03-07"), std::nullopt},
        {QStringLiteral(" 2025-03-07"), std::nullopt},
        {QStringLiteral("2025-03-07 "), std::nullopt},
        {QStringLiteral("+025-03-07"), std::nullopt},
        {QStringLiteral("2025-03-0a"), std::nullopt},
        {s(u"\uFF12025-03-07"), std::nullopt},  // full-width digit
        {s(u"2025-03-0\u0667"), std::nullopt},  // Arabic-Indic digit
        {QString(), std::nullopt},
        {QStringLiteral("tomorrow"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SnoozeDay::parse(c.text), c.day) << c.text.toStdString();
}

TEST(SnoozeDay, WritesDescriptionAndTag)
{
    const SnoozeDay day{2025, 3, 7};
    EXPECT_EQ(day.description(), QStringLiteral("2025-03-07"));
    EXPECT_EQ(day.tag(), QStringLiteral("snooze/2025-03-07"));
    // The year is padded to four digits, which keeps the text in the form that parse demands.
    EXPECT_EQ((SnoozeDay{33, 1, 2}).description(), QStringLiteral("0033-01-02"));
}

TEST(SnoozeDay, OrdersByYearThenMonthThenDay)
{
    EXPECT_LT((SnoozeDay{2024, 12, 31}), (SnoozeDay{2025, 1, 1}));
    EXPECT_LT((SnoozeDay{2025, 1, 31}), (SnoozeDay{2025, 2, 1}));
    EXPECT_LE((SnoozeDay{2025, 2, 1}), (SnoozeDay{2025, 2, 1}));
    EXPECT_GT((SnoozeDay{2025, 2, 2}), (SnoozeDay{2025, 2, 1}));
    EXPECT_GE((SnoozeDay{2026, 1, 1}), (SnoozeDay{2025, 12, 31}));
    // Equal days must share a hash to merge in the set. 7 March and 3 July hold the same numbers
    // in different fields and stay apart, so two entries remain.
    const QSet<SnoozeDay> days = {SnoozeDay{2025, 3, 7}, SnoozeDay{2025, 3, 7},
                                  SnoozeDay{2025, 7, 3}};
    EXPECT_EQ(days.size(), 2);
}

TEST(SnoozeDay, DayOfAMomentFollowsTheCalendarZone)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(23, 30), QTimeZone::utc());
    // 23:30 UTC is 08:30 on the 8th in Tokyo and 15:30 on the 7th in Los Angeles, so one moment
    // gives two different days.
    EXPECT_EQ(SnoozeDay::make(moment, Calendar()), (SnoozeDay{2025, 3, 7}));
    EXPECT_EQ(SnoozeDay::make(moment, Calendar(QTimeZone("Asia/Tokyo"))), (SnoozeDay{2025, 3, 8}));
    EXPECT_EQ(SnoozeDay::make(moment, Calendar(QTimeZone("America/Los_Angeles"))),
              (SnoozeDay{2025, 3, 7}));
    // A moment the calendar cannot place falls back to 1970-01-01.
    EXPECT_EQ(SnoozeDay::make(QDateTime(), Calendar()), (SnoozeDay{1970, 1, 1}));
}

TEST(SnoozeDay, DescriptionOfAnyFourDigitYearDayReadsBack)
{
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    const QDateTime first(QDate(1000, 1, 1), QTime(12, 0), QTimeZone::utc());
    // Steps of 9973 days, a little over 27 years, sample the range from the year 1000 in some 330
    // checks. The bound allows 366 days for each of 9000 years and so overshoots the year 9999.
    for (qint64 step = 0; step < 9000 * 366; step += 9973) {
        const SnoozeDay day = SnoozeDay::make(first.addDays(step), calendar);
        // A five-digit year would be written with five digits, which parse refuses, so the round
        // trip ends here.
        if (day.year > 9999) break;
        EXPECT_EQ(SnoozeDay::parse(day.description()), day) << day.description().toStdString();
    }
}

TEST(SnoozeDay, StartIsMidnightInTheCalendarZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // Berlin is one hour ahead of UTC in March, so its midnight is 23:00 UTC the day before.
    // QDateTime compares instants, so the expected value can be given in UTC whatever zone start
    // returns.
    EXPECT_EQ((SnoozeDay{2025, 3, 7}).start(Calendar(berlin)),
              QDateTime(QDate(2025, 3, 6), QTime(23, 0), QTimeZone::utc()));
    EXPECT_EQ((SnoozeDay{2025, 3, 7}).start(Calendar()),
              QDateTime(QDate(2025, 3, 7), QTime(0, 0), QTimeZone::utc()));
    // Where midnight does not exist (clocks went forward at midnight), the day starts at the
    // first moment it has.
    const QTimeZone santiago("America/Santiago");
    const QDateTime start = (SnoozeDay{2024, 9, 8}).start(Calendar(santiago));
    // date() and time() read the clock in the value's own zone, hence the conversion before they
    // are asked.
    EXPECT_EQ(start.toTimeZone(santiago).date(), QDate(2024, 9, 8));
    EXPECT_EQ(start.toTimeZone(santiago).time(), QTime(1, 0));
    // Fields that name no date give the distant past.
    EXPECT_EQ((SnoozeDay{2025, 2, 30}).start(Calendar()), SnoozeDay::distantPast());
    EXPECT_LT(SnoozeDay::distantPast(),
              QDateTime(QDate(1000, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST(SnoozeDay, AddsDaysAndMonthsWithCarry)
{
    struct Case {
        SnoozeDay from;
        int days;
        int months;
        SnoozeDay to;
    };
    // A month step keeps the day number if the target month has it and otherwise takes that
    // month's last day: 31 January plus one month is 28 February in 2025 and 29 February in 2024.
    // It works backwards too, from 31 March to 28 February. Day steps simply count days.
    const std::vector<Case> cases = {
        {{2025, 12, 31}, 1, 0, {2026, 1, 1}},  {{2025, 3, 1}, -1, 0, {2025, 2, 28}},
        {{2024, 2, 28}, 1, 0, {2024, 2, 29}},  {{2025, 3, 7}, 0, 0, {2025, 3, 7}},
        {{2025, 3, 7}, 365, 0, {2026, 3, 7}},  {{2025, 1, 31}, 0, 1, {2025, 2, 28}},
        {{2024, 1, 31}, 0, 1, {2024, 2, 29}},  {{2025, 11, 15}, 0, 3, {2026, 2, 15}},
        {{2025, 3, 31}, 0, -1, {2025, 2, 28}},
    };
    // Across a daylight-saving change the result is still a whole day further on.
    const std::vector<Calendar> calendars = {Calendar(), Calendar(QTimeZone("Europe/Berlin")),
                                             Calendar(QTimeZone("America/Santiago")),
                                             Calendar(QTimeZone("Pacific/Kiritimati"))};
    for (const Calendar& calendar : calendars) {
        for (const Case& c : cases) {
            // A row tests one kind of step: if months is not zero, days is ignored. The row with
            // two zeros goes through addingDays and must return the same day.
            const SnoozeDay result = c.months != 0 ? c.from.addingMonths(c.months, calendar)
                                                   : c.from.addingDays(c.days, calendar);
            EXPECT_EQ(result, c.to) << c.from.description().toStdString() << " + " << c.days << "d "
                                    << c.months << "m in " << calendar.timeZone.id().toStdString();
        }
    }
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    // In Berlin 30 March 2025 lasts 23 hours and 26 October 25. Adding a flat 24 hours to midnight
    // on 26 October would reach only 23:00 on the same date, and the day would not move on.
    EXPECT_EQ((SnoozeDay{2025, 3, 29}).addingDays(1, berlin), (SnoozeDay{2025, 3, 30}));
    EXPECT_EQ((SnoozeDay{2025, 3, 30}).addingDays(1, berlin), (SnoozeDay{2025, 3, 31}));
    EXPECT_EQ((SnoozeDay{2025, 10, 26}).addingDays(1, berlin), (SnoozeDay{2025, 10, 27}));
    const Calendar santiago(QTimeZone("America/Santiago"));
    // 8 September has no midnight in Santiago, so both stepping onto it and stepping off it are
    // checked.
    EXPECT_EQ((SnoozeDay{2024, 9, 7}).addingDays(1, santiago), (SnoozeDay{2024, 9, 8}));
    EXPECT_EQ((SnoozeDay{2024, 9, 8}).addingDays(1, santiago), (SnoozeDay{2024, 9, 9}));
}

#include "Tags/Tag.h"

TEST(SnoozeDay, TakesTheDayFromASnoozeTag)
{
    struct Case {
        const char* raw;
        std::optional<SnoozeDay> day;
    };
    // The part before the first slash must be a snooze word, in any letter case, and what follows
    // must pass the strict form as a whole. "snooze/2025-03-07/x" therefore fails on its tail,
    // while "later/2025-03-07" fails on its word despite a good date.
    const std::vector<Case> cases = {
        {"snooze/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"Snoozed/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"future/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"SNOOZE/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"snooze", std::nullopt},
        {"snoozed", std::nullopt},
        {"future", std::nullopt},
        {"snooze/", std::nullopt},
        {"snooze/2025-3-7", std::nullopt},
        {"snooze/tomorrow", std::nullopt},
        {"snooze/2025-03-07/x", std::nullopt},
        {"later/2025-03-07", std::nullopt},  // not a snooze role
        {"todo/2025-03-07", std::nullopt},
    };
    for (const Case& c : cases) {
        // The extra one in the range is for the "#", which raw leaves out: "snooze" has 6
        // characters and its range figure is 7. Counting bytes works because these raws are plain
        // ASCII.
        const Tag tag{QString::fromUtf8(c.raw), {0, qsizetype(qstrlen(c.raw)) + 1}};
        EXPECT_EQ(SnoozeDay::fromTag(tag), c.day) << c.raw;
    }
}
