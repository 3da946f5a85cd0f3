/*
 * Checks how a moment is worded as a date, either relative to now ("in 3 days") or absolute in one
 * of four styles. A window in days decides which form string gives, and alternate gives the other
 * one. Days are counted and printed in the zone of the calendar handed to FriendlyDate, not in the
 * zone the moment was built in. The helpers below fix the zone to Berlin and the locale to US
 * English by default, so results do not hang on the settings of the machine.
 */
#include "Model/FriendlyDate.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace quorlen;
using Style = FriendlyDate::Style;

namespace {

const QTimeZone berlin("Europe/Berlin");

// Noon is the default because Berlin changes its clocks at night. Dates on both sides of 30 March
// 2025 can then be compared without meeting a skipped or repeated hour.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0,
             const QTimeZone& zone = berlin)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
}

// The window is optional: 30 means up to thirty days either way, and std::nullopt means that no
// moment is worded relatively by string.
FriendlyDate make(Style style, std::optional<int> window = 30,
                  const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    return FriendlyDate(style, window, Calendar(berlin), locale);
}

const QLocale enUS(QLocale::English, QLocale::UnitedStates);
const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);
const QLocale de(QLocale::German, QLocale::Germany);

}  // namespace

TEST(FriendlyDate, StyleRawValuesAndOrder)
{
    const std::vector<std::pair<Style, QString>> cases = {
        {Style::ordinal, "ordinal"},
        {Style::dayMonthYear, "dayMonthYear"},
        {Style::iso, "iso"},
        {Style::system, "system"},
    };
    // A style added without a row here fails at this line, and the assertion stops the test before
    // the loop indexes both lists.
    ASSERT_EQ(allCases<Style>().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(allCases<Style>()[i], cases[i].first);
        EXPECT_EQ(toRaw(cases[i].first), cases[i].second);
        EXPECT_EQ(fromRaw<Style>(cases[i].second), cases[i].first);
    }
    // Raw values are matched with case, and an empty one is refused rather than mapped to a
    // default.
    EXPECT_EQ(fromRaw<Style>(u"Ordinal"), std::nullopt);
    EXPECT_EQ(fromRaw<Style>(u""), std::nullopt);
}

TEST(FriendlyDate, RelativeWithinThirtyDays)
{
    const FriendlyDate fd = make(Style::iso);
    // From 10 March, 8 April is 29 days off and reads as 4 weeks, 9 April is 30 days off and reads
    // as 1 month, and 10 April is 31 days off, past the window, so the ISO date appears. The time
    // of day plays no part: midnight and 23:59 are both "today".
    const QDateTime now = at(2025, 3, 10);
    const std::vector<std::pair<QDateTime, QString>> cases = {
        {at(2025, 3, 10, 0, 0), "today"}, {at(2025, 3, 10, 23, 59), "today"},
        {at(2025, 3, 11), "tomorrow"},    {at(2025, 3, 9), "yesterday"},
        {at(2025, 3, 13), "in 3 days"},   {at(2025, 3, 4), "6 days ago"},
        {at(2025, 3, 1), "1 week ago"},   {at(2025, 4, 8), "in 4 weeks"},
        {at(2025, 4, 9), "in 1 month"},   {at(2025, 4, 10), "2025-04-10"},
        {at(2025, 2, 8), "1 month ago"},  {at(2025, 2, 7), "2025-02-07"},
    };
    for (const auto& [moment, text] : cases) {
        EXPECT_EQ(fd.string(moment, now, true), text) << moment.toString(Qt::ISODate).toStdString();
    }
}

TEST(FriendlyDate, RelativePhraseBounds)
{
    const FriendlyDate fd = make(Style::iso, std::nullopt);
    const QDateTime now = at(2025, 3, 10);
    // Below 7 days the phrase counts days, below 30 weeks, below 365 months, and from there years.
    // The count is the offset divided by 7, 30 or 365 and rounded: 10 days is 1.43 weeks and gives
    // 1, 11 days is 1.57 and gives 2. A half rounds away from zero, so 45 days either way is 2
    // months. 364 days is still 12 months.
    const std::vector<std::pair<int, QString>> cases = {
        {2, "in 2 days"},      {-2, "2 days ago"},    {6, "in 6 days"},        {7, "in 1 week"},
        {10, "in 1 week"},     {11, "in 2 weeks"},    {24, "in 3 weeks"},      {25, "in 4 weeks"},
        {29, "in 4 weeks"},    {30, "in 1 month"},    {44, "in 1 month"},      {45, "in 2 months"},
        {-45, "2 months ago"}, {364, "in 12 months"}, {365, "in 1 year"},      {547, "in 1 year"},
        {548, "in 2 years"},   {-548, "2 years ago"}, {-3650, "10 years ago"},
    };
    // Calling relative directly passes the window by, so even ten years get a phrase although this
    // instance has no window.
    for (const auto& [offset, text] : cases) {
        EXPECT_EQ(fd.relative(now.addDays(offset), now), text) << offset;
    }
}

TEST(FriendlyDate, DaysAreCountedInTheCalendarsZone)
{
    const FriendlyDate fd = make(Style::iso);
    // 23:30 and 00:30 the next morning in Berlin: one day apart though an hour lies between.
    const QDateTime evening = at(2025, 3, 9, 23, 30);
    const QDateTime morning = at(2025, 3, 10, 0, 30);
    // The order of arguments matters. The method days counts from its first moment to its second,
    // whereas relative takes the moment first and now second, so the same pair gives 1 here and
    // "yesterday" below.
    EXPECT_EQ(fd.days(evening, morning), 1);
    EXPECT_EQ(fd.relative(evening, morning), "yesterday");
    EXPECT_EQ(fd.relative(morning, evening), "tomorrow");

    // The same two moments are on one day in New York.
    const FriendlyDate ny(Style::iso, 30, Calendar(QTimeZone("America/New_York")), enUS);
    // In New York the moments are 18:30 and 19:30 on 9 March, as summer time had begun there that
    // morning.
    EXPECT_EQ(ny.relative(evening, morning), "today");
    // The absolute day is the calendar's day too.
    EXPECT_EQ(ny.absolute(morning, true), "2025-03-09");
}

TEST(FriendlyDate, WindowDecidesWhatIsRelative)
{
    const QDateTime now = at(2025, 3, 10);
    struct Case {
        std::optional<int> window;
        int offset;
        bool relative;
    };
    // The window is inclusive on both sides: with 30, an offset of 30 is relative and 31 is not.
    // Zero leaves only today relative, and a negative window or none at all makes even today
    // absolute.
    const std::vector<Case> cases = {
        {std::nullopt, 0, false}, {0, 0, true},    {0, 1, false},
        {0, -1, false},           {-1, 0, false},  {30, 30, true},
        {30, -30, true},          {30, 31, false}, {30, -31, false},
    };
    for (const Case& c : cases) {
        const FriendlyDate fd = make(Style::iso, c.window);
        const QDateTime moment = now.addDays(c.offset);
        EXPECT_EQ(fd.isRelative(moment, now), c.relative)
            << c.window.value_or(-99) << " " << c.offset;
        // Both forms are computed on their own first, so the two checks below prove that string
        // and alternate split them between themselves and never give the same one.
        const QString relative = fd.relative(moment, now);
        const QString absolute = fd.absolute(moment, false);
        EXPECT_EQ(fd.string(moment, now, false), c.relative ? relative : absolute);
        EXPECT_EQ(fd.alternate(moment, now, false), c.relative ? absolute : relative);
    }
}

TEST(FriendlyDate, AbsoluteFormsByStyleAndLocale)
{
    const QDateTime moment = at(2025, 3, 7);
    struct Case {
        Style style;
        QLocale locale;
        QString withYear;
        QString withoutYear;
    };
    // The ordinal style keeps the English month-day order even for the British locale, while
    // German gets its own system form. The dayMonthYear style fixes the order and takes only the
    // month's name from the locale. The iso style ignores both the locale and the request to leave
    // out the year.
    const std::vector<Case> cases = {
        {Style::ordinal, enUS, "Mar 7th, 2025", "Mar 7th"},
        {Style::ordinal, enGB, "Mar 7th, 2025", "Mar 7th"},
        {Style::ordinal, de, QString::fromUtf8("7. März 2025"), QString::fromUtf8("7. März")},
        // A locale without a language writes as plain English, not ICU root's "M03 7".
        {Style::ordinal, QLocale::c(), "Mar 7, 2025", "Mar 7"},
        {Style::system, QLocale::c(), "Mar 7, 2025", "Mar 7"},
        {Style::dayMonthYear, enUS, "7 March 2025", "7 March"},
        {Style::dayMonthYear, enGB, "7 March 2025", "7 March"},
        {Style::dayMonthYear, de, QString::fromUtf8("7 März 2025"), QString::fromUtf8("7 März")},
        {Style::iso, enUS, "2025-03-07", "2025-03-07"},
        {Style::iso, de, "2025-03-07", "2025-03-07"},
        {Style::system, enUS, "Mar 7, 2025", "Mar 7"},
        {Style::system, enGB, "7 Mar 2025", "7 Mar"},
        {Style::system, de, QString::fromUtf8("7. März 2025"), QString::fromUtf8("7. März")},
    };
    for (const Case& c : cases) {
        const FriendlyDate fd = make(c.style, 30, c.locale);
        const std::string label =
            toRaw(c.style).toStdString() + " " + c.locale.name().toStdString();
        EXPECT_EQ(fd.absolute(moment, true), c.withYear) << label;
        EXPECT_EQ(fd.absolute(moment, false), c.withoutYear) << label;
    }
}

TEST(FriendlyDate, OrdinalInGermanIsTheSystemForm)
{
    // Day 28 exists in every month. Comparing the two styles with each other instead of with
    // literals keeps the check independent of how ICU abbreviates German months.
    for (int month = 1; month <= 12; ++month) {
        const QDateTime moment = at(2024, month, 28);
        EXPECT_EQ(make(Style::ordinal, 30, de).absolute(moment, true),
                  make(Style::system, 30, de).absolute(moment, true));
        EXPECT_EQ(make(Style::ordinal, 30, de).absolute(moment, false),
                  make(Style::system, 30, de).absolute(moment, false));
    }
}

TEST(FriendlyDate, OrdinalDaysAndMonthNames)
{
    const FriendlyDate fd = make(Style::ordinal, 30, enGB);
    // The days cover the suffix rule: 1, 2 and 3 take st, nd and rd, as do 21, 22, 23 and 31, but
    // 11, 12 and 13 take th. Months are in English short form for the British locale too.
    const std::vector<std::pair<QDate, QString>> cases = {
        {QDate(2025, 1, 1), "Jan 1st"},    {QDate(2025, 2, 2), "Feb 2nd"},
        {QDate(2025, 3, 3), "Mar 3rd"},    {QDate(2025, 4, 4), "Apr 4th"},
        {QDate(2025, 5, 11), "May 11th"},  {QDate(2025, 6, 12), "Jun 12th"},
        {QDate(2025, 7, 13), "Jul 13th"},  {QDate(2025, 8, 21), "Aug 21st"},
        {QDate(2025, 9, 22), "Sep 22nd"},  {QDate(2025, 10, 23), "Oct 23rd"},
        {QDate(2025, 11, 30), "Nov 30th"}, {QDate(2025, 12, 31), "Dec 31st"},
    };
    for (const auto& [day, text] : cases) {
        EXPECT_EQ(fd.absolute(at(day.year(), day.month(), day.day()), false), text);
    }
}

TEST(FriendlyDate, TemplatesAndFixedPatternsUseTheCalendarsZone)
{
    // 23:30 UTC on 6 March is already 7 March in Berlin.
    const QDateTime moment(QDate(2025, 3, 6), QTime(23, 30), QTimeZone::utc());
    // The last argument tells a template from a fixed pattern. With false, "yMMMd" only names the
    // fields and the locale arranges them; with true, the pattern is written out as it stands.
    EXPECT_EQ(make(Style::system).formatted(moment, u"yMMMd", false), "Mar 7, 2025");
    EXPECT_EQ(make(Style::system).formatted(moment, u"yyyy-MM-dd HH:mm", true), "2025-03-07 00:30");
    // A zone ICU has no id for (a fixed offset) still gives the right day and time.
    const FriendlyDate offset(Style::system, 30, Calendar(QTimeZone(5 * 3600)), enUS);
    // The offset is given in seconds, so 5 * 3600 is five hours ahead of UTC, and 23:30 becomes
    // 04:30 the next day.
    EXPECT_EQ(offset.formatted(moment, u"yyyy-MM-dd HH:mm", true), "2025-03-07 04:30");
    EXPECT_EQ(offset.absolute(moment, true), "Mar 7, 2025");
}

TEST(FriendlyDate, InvalidMomentHasNoAbsoluteForm)
{
    // A default-built QDateTime is invalid. Each style must answer with an empty string instead of
    // some made-up date.
    for (Style style : allCases<Style>()) {
        EXPECT_EQ(make(style).absolute(QDateTime(), true), "");
    }
}

TEST(FriendlyDate, EqualityUsesAllFields)
{
    // Each unequal case differs from the first value in a single field: style, window, zone or
    // locale. Two missing windows compare equal.
    const FriendlyDate a = make(Style::ordinal, 30, enUS);
    EXPECT_EQ(a, make(Style::ordinal, 30, enUS));
    EXPECT_NE(a, make(Style::iso, 30, enUS));
    EXPECT_NE(a, make(Style::ordinal, std::nullopt, enUS));
    EXPECT_NE(a, make(Style::ordinal, 29, enUS));
    EXPECT_NE(a, make(Style::ordinal, 30, enGB));
    EXPECT_NE(a, FriendlyDate(Style::ordinal, 30, Calendar(QTimeZone::utc()), enUS));
    EXPECT_EQ(make(Style::ordinal, std::nullopt), make(Style::ordinal, std::nullopt));
}

TEST(FriendlyDate, SharedOrdinalFormatterAcrossThreads)
{
    const FriendlyDate fd = make(Style::ordinal, std::nullopt, enUS);
    std::vector<std::thread> threads;
    // The vector gets its full size before a thread starts, so it never moves while they run. Each
    // thread writes only to its own slot and needs no lock.
    std::vector<QString> results(8);
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop changes it while threads are running.
        // The rest is captured by reference, which holds because the threads are joined before the
        // test ends.
        threads.emplace_back([&, i] {
            for (int k = 0; k < 50; ++k) results[i] = fd.absolute(at(2025, 3, 22), true);
        });
    }
    // Joining comes before reading: it ends all writes and makes them visible to this thread. It
    // is also required, since destroying a joinable std::thread terminates the program.
    for (auto& t : threads) t.join();
    for (const QString& r : results) EXPECT_EQ(r, "Mar 22nd, 2025");
}
