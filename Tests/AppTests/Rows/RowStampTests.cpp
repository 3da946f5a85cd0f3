/*
 * Checks the short date texts of list rows against fixed moments, so the results do not depend on
 * the machine's clock. The table cases go through age() or wakes() directly and again through
 * text() with a TaskListStamp, and both ways must give the same words. The other tests cover
 * future dates, times of day, a fixed word, and how the calendar's zone and the locale change the
 * result.
 */
#include "Rows/RowStamp.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

const Calendar kBerlin(QTimeZone("Europe/Berlin"));
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// A Sunday afternoon three days before the year ends.
const QDateTime kNow(QDate(2025, 12, 28), QTime(15, 5), QTimeZone("Europe/Berlin"));

struct AgeCase {
    int days;
    const char* text;
};

class RowStampAge : public testing::TestWithParam<AgeCase> {};

TEST_P(RowStampAge, readsInDaysWeeksOrMonths)
{
    // The extra 3,600 seconds put the moment one hour beyond the whole days, so 13 days and 1 hour
    // must still round down to "13 d".
    const QDateTime since = kNow.addSecs(-qint64(GetParam().days) * 86'400 - 3'600);
    EXPECT_EQ(RowStamp::age(since, kNow), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(RowStamp::text(TaskListStamp::age(since), kNow, kBerlin, kEnglish),
              QString::fromUtf8(GetParam().text));
    EXPECT_EQ(RowStamp::text(TaskListStamp::stale(since), kNow, kBerlin, kEnglish),
              QString::fromUtf8(GetParam().text));
}

// The pairs 13/14 and 59/60 sit on either side of a change of unit. Weeks and months round down:
// 59 / 7 gives 8 wk, and 400 / 30 gives 13 mo.
INSTANTIATE_TEST_SUITE_P(Days, RowStampAge,
                         testing::Values(AgeCase{0, "0 d"}, AgeCase{13, "13 d"},
                                         AgeCase{14, "2 wk"}, AgeCase{59, "8 wk"},
                                         AgeCase{60, "2 mo"}, AgeCase{400, "13 mo"}));

TEST(RowStamp, aDateInTheFutureIsZeroDaysOld)
{
    EXPECT_EQ(RowStamp::age(kNow.addDays(3), kNow), QStringLiteral("0 d"));
}

struct WakeCase {
    QDate now;
    int inDays;
    const char* text;
};

class RowStampWakes : public testing::TestWithParam<WakeCase> {};

TEST_P(RowStampWakes, namesAWeekdayADayOrADayWithItsYear)
{
    const WakeCase& c = GetParam();
    // Half an hour before midnight the next day is very near, yet one day ahead must read "Mon":
    // calendar days count, not elapsed hours.
    const QDateTime now(c.now, QTime(23, 30), kBerlin.timeZone);
    const SnoozeDay day = SnoozeDay::make(now, kBerlin).addingDays(c.inDays, kBerlin);
    EXPECT_EQ(RowStamp::wakes(day, now, kBerlin, kEnglish), QString::fromUtf8(c.text));
    EXPECT_EQ(RowStamp::text(TaskListStamp::wakes(day), now, kBerlin, kEnglish),
              QString::fromUtf8(c.text));
}

// One to six days ahead give a weekday; day 7 would repeat today's weekday name, so it gets a
// date. The year is added only when the day is more than 300 days off and also in another year.
// Today and past days read as plain dates.
INSTANTIATE_TEST_SUITE_P(
    Days, RowStampWakes,
    testing::Values(WakeCase{QDate(2025, 12, 28), 1, "Mon"},
                    WakeCase{QDate(2025, 12, 28), 6, "Sat"},  // across the year end
                    WakeCase{QDate(2025, 12, 28), 7, "Jan 4"},
                    WakeCase{QDate(2025, 12, 28), 300, "Oct 24"},
                    WakeCase{QDate(2025, 12, 28), 301, "Oct 25, 2026"},
                    WakeCase{QDate(2025, 1, 1), 301, "Oct 29"},  // far, but the same year
                    WakeCase{QDate(2025, 12, 28), 0, "Dec 28"},
                    WakeCase{QDate(2025, 12, 28), -3, "Dec 25"}));

TEST(RowStamp, aTimeOfTodayIsLowerCasedWithPlainSpacesAndOfAnotherDayIsItsDay)
{
    const QDateTime earlier(QDate(2025, 12, 28), QTime(9, 41), kBerlin.timeZone);
    const QString time = RowStamp::text(TaskListStamp::time(earlier), kNow, kBerlin, kEnglish);
    EXPECT_EQ(time, QStringLiteral("9:41 am"));
    // U+202F is the narrow no-break space that some locale data puts before AM and PM.
    EXPECT_FALSE(time.contains(QChar(0x202F)));
    EXPECT_EQ(RowStamp::text(TaskListStamp::time(earlier.addDays(-1)), kNow, kBerlin, kEnglish),
              QStringLiteral("Dec 27"));
    EXPECT_EQ(RowStamp::text(TaskListStamp::time(earlier), kNow, kBerlin,
                             QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("09:41"));
}

TEST(RowStamp, theDayOfATimeFollowsTheCalendarsZone)
{
    // 23:30 in Berlin on the 28th is already the 29th in Tokyo.
    const QDateTime late(QDate(2025, 12, 28), QTime(23, 30), kBerlin.timeZone);
    // The moment is 07:30 on the 29th in Tokyo, while kNow is 23:05 on the 28th there, so the text
    // must be a day and not a time.
    const Calendar tokyo(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(RowStamp::text(TaskListStamp::time(late), kNow, tokyo, kEnglish),
              QStringLiteral("Dec 29"));
}

TEST(RowStamp, unsnoozedReadsAsOneWord)
{
    EXPECT_EQ(RowStamp::text(TaskListStamp::unsnoozed(), kNow), QStringLiteral("Unsnoozed"));
}

}  // namespace

namespace {

TEST(RowStamp, aSessionWithoutALanguageReadsPlainEnglish)
{
    const SnoozeDay day = SnoozeDay::make(kNow, kBerlin).addingDays(7, kBerlin);
    EXPECT_EQ(RowStamp::wakes(day, kNow, kBerlin, QLocale::c()), QStringLiteral("Jan 4"));
}

}  // namespace
