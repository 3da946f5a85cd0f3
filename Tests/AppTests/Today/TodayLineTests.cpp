/*
 * Runs TodayLine's two static helpers, one wording an age and one picking a first line, over
 * tables of edge cases, then builds one live line on a fixed clock and hand-stepped timers. The
 * clock and the timers move separately, so the live test must advance the clock before it fires
 * the redraw that reads it.
 */
#include "Today/TodayLine.h"

#include "../Panel/SteppedTimers.h"
#include "Support/FixedClock.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

TEST(TodayLineTest, AgeAtEachBoundary)
{
    // Ages round down within their unit: 3599 s is 59 min, 86399 s is 23 h. A negative count puts
    // the moment after now and still reads "just now".
    const struct {
        qint64 seconds;
        const char* age;
    } cases[] = {
        {0, "just now"},   {59, "just now"},      {60, "1 min ago"},  {3599, "59 min ago"},
        {3600, "1 h ago"}, {86399, "23 h ago"},   {86400, "1 d ago"}, {864000, "10 d ago"},
        {-5, "just now"},  {-100000, "just now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TodayLine::age(kNow.addSecs(-c.seconds), kNow), QString::fromUtf8(c.age));
    }
}

TEST(TodayLineTest, FirstLineSplitsBeforeItTrims)
{
    // Leading line breaks are skipped before any trimming, so "\t  \nnext" yields its blank first
    // line and not "next".
    const struct {
        QString text;
        QString first;
    } cases[] = {
        {u"\n\n  Ship it  \nlater"_s, u"Ship it"_s},
        {u"\r\n\r\nfirst\r\nsecond"_s, u"first"_s},
        {u"\u2028\u2029one\u2028two"_s, u"one"_s},
        {u"\u000b\u000c\u0085x"_s, u"x"_s},
        {u"\t  \nnext"_s, QString()},  // a first line of spaces shows as an empty line
        {u"\n\r\n"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TodayLine::firstLine(c.text), c.first);
    }
}

TEST(TodayLineTest, OpensOnClickAndMovesItsAgeOnWhileShown)
{
    support::FixedClock clock(kNow);
    support::SteppedTimers timers;
    int opened = 0;
    // The copy starts 50 s old; 30 s more makes 80 s, which rounds down to one minute.
    TodayLine line(
        PanelState::Tab::clipboard, u"copied\ntext"_s, kNow.addSecs(-50), u"Latest copy"_s,
        [&] { ++opened; }, clock, timers);
    line.resize(300, line.sizeHint().height());
    EXPECT_EQ(line.toolTip(), u"Open it on Clipboard"_s);
    EXPECT_EQ(TodayLine::symbolName(PanelState::Tab::clipboard), u"clipboard"_s);
    EXPECT_EQ(line.shownText(), u"copied"_s);
    EXPECT_EQ(line.shownAge(), u"just now"_s);
    EXPECT_EQ(line.accessibleName(), u"Latest copy: copied, just now"_s);

    // The minute passes; the next redraw, at most 30 s later, shows it.
    clock.advance(30);
    timers.advance(std::chrono::milliseconds(TodayLine::kAgeRedrawMs));
    EXPECT_EQ(line.shownAge(), u"1 min ago"_s);

    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace quorlen
