/*
 * Checks the short texts that sum up a project's plan, its health and what changed since the last
 * look. The first tests compare plain text functions with written-out phrases. The later ones
 * drive a SinceLine widget with mouse clicks: its header opens the list, its rows and Hide button
 * call back through the intents, and a further button shows the rows that were cut. The last test
 * only saves pictures and is skipped unless a folder is named.
 */
#include "Projects/HealthPhrase.h"
#include "Projects/ProjectStatus.h"
#include "Projects/SinceLine.h"

#include "Panel/Clickable.h"
#include "Rows/QuietButton.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Early in the year, so that a date a few months back falls in 2024 and the rule for writing the
// year can be tested on both sides.
const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

FriendlyDate dates()
{
    return FriendlyDate(FriendlyDate::Style::ordinal, 7, Calendar(), QLocale("en_US"));
}

Plan plan(std::vector<std::pair<int, int>> phases)
{
    Plan made;
    int at = 0;
    // Each pair is done and total. Braced values are evaluated from left to right, so the
    // increment in the name comes before at * 10: the first phase is "Phase 1" with 10, the second
    // "Phase 2" with 20.
    for (const auto& [done, total] : phases)
        made.phases.push_back({"Phase " + QString::number(++at), at * 10, done, total});
    return made;
}

// Items differ only in their line and the number in their text, which is enough to tell which row
// was clicked.
IndexedItem item(qsizetype line)
{
    IndexedItem made;
    made.root = "a";
    made.item.path = "web/TODO.md";
    made.item.line = line;
    made.item.text = "- [x] task " + QString::number(line);
    return made;
}

}  // namespace

TEST(HealthPhrase, PhrasesOfPlansAndSignals)
{
    const FriendlyDate d = dates();
    const QDateTime lastYear(QDate(2024, 11, 2), QTime(9, 0), Qt::UTC);
    const QDateTime thisYear(QDate(2025, 1, 20), QTime(9, 0), Qt::UTC);
    struct Case {
        QString got;
        QString expected;
    };
    // A plan is phrased by its first unfinished phase, so a full 3 of 3 is passed over for "Phase
    // 2 · 1 of 4"; a plan without phases counts as complete. Missing files are joined with "or",
    // and from three on with commas as well. A quiet project gets the year only when it is not the
    // current one, whereas an active one 49 days back always gets it.
    const std::vector<Case> cases{
        {HealthPhrase::plan(plan({{3, 3}, {1, 4}})), "Phase 2 · 1 of 4"},
        {HealthPhrase::plan(plan({{3, 3}, {4, 4}})), "Plan complete"},
        {HealthPhrase::plan(Plan{}), "Plan complete"},
        {HealthPhrase::text(HealthSignal::MissingSetup{{"README"}}, d, now), "No README"},
        {HealthPhrase::text(HealthSignal::MissingSetup{{"README", "LICENSE"}}, d, now),
         "No README or LICENSE"},
        {HealthPhrase::text(HealthSignal::MissingSetup{{"README", "LICENSE", "CHANGELOG"}}, d, now),
         "No README, LICENSE, or CHANGELOG"},
        {HealthPhrase::text(HealthSignal::DocDrift{"docs/PLAN.md", now, now}, d, now),
         "docs/PLAN.md may be out of date"},
        {HealthPhrase::text(HealthSignal::Recency{lastYear, true}, d, now),
         "Quiet since " + d.absolute(lastYear, true)},
        {HealthPhrase::text(HealthSignal::Recency{thisYear, true}, d, now),
         "Quiet since " + d.absolute(thisYear, false)},
        {HealthPhrase::text(HealthSignal::Recency{now.addDays(-2), false}, d, now),
         "Active " + d.relative(now.addDays(-2), now)},
        {HealthPhrase::text(HealthSignal::Recency{thisYear, false}, d, now),
         "Active on " + d.absolute(thisYear, true)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    // The expected texts above come from the same formatter, so the year itself is looked for here
    // in plain digits.
    EXPECT_TRUE(HealthPhrase::text(HealthSignal::Recency{lastYear, true}, d, now).contains("2024"));
    EXPECT_FALSE(
        HealthPhrase::text(HealthSignal::Recency{thisYear, true}, d, now).contains("2025"));

    // The board's status phrase is the same words, stale from the recency signal.
    ProjectHealth health;
    // Without a health record the phrase is empty and not stale.
    EXPECT_EQ(ProjectStatus::recency(nullptr, d, now), ProjectStatus::Recency{});
    health.signalList = {HealthSignal::Recency{lastYear, true}};
    // Staleness comes from the signal alone, but the text also needs a last activity, so here it
    // is empty while stale is already true.
    EXPECT_EQ(ProjectStatus::recency(&health, d, now), (ProjectStatus::Recency{"", true}));
    health.lastActivity = lastYear;
    EXPECT_EQ(ProjectStatus::recency(&health, d, now),
              (ProjectStatus::Recency{"Quiet since " + d.absolute(lastYear, true), true}));
}

// The three counts are done items, new items and flags. Zero counts are left out, and when all are
// zero the line still says that files changed.
TEST(SinceLine, SummaryCountsAndCutLists)
{
    const FriendlyDate d = dates();
    const QDateTime since(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    const QString head = "Since " + d.absolute(since, false);
    EXPECT_EQ(SinceLine::summary(since, now, 0, 0, 0, d), head + " · files changed");
    EXPECT_EQ(SinceLine::summary(since, now, 1, 2, 1, d), head + " · 1 done · 2 new · 1 flag");
    EXPECT_EQ(SinceLine::summary(since, now, 0, 0, 2, d), head + " · 2 flags");
    const QDateTime lastYear(QDate(2024, 12, 30), QTime(9, 0), Qt::UTC);
    EXPECT_TRUE(SinceLine::summary(lastYear, now, 1, 0, 0, d).contains("2024"));

    // Three rows are shown at first. With 3 nothing is cut and the button text is empty; with 4
    // one row is held back and the text is "1 more", until the list is expanded and all 4 show.
    EXPECT_EQ(SinceLine::shown(3, false), 3);
    EXPECT_EQ(SinceLine::more(3, false), "");
    EXPECT_EQ(SinceLine::shown(4, false), 3);
    EXPECT_EQ(SinceLine::more(4, false), "1 more");
    EXPECT_EQ(SinceLine::shown(4, true), 4);
}

TEST(SinceLine, ALineWithoutItemsHasNoChevronAndHideStillRecordsTheLook)
{
    int hidden = 0;
    std::vector<qsizetype> opened;
    // The callbacks write to locals by reference. Those locals are declared before both widgets,
    // so they outlive them.
    SinceLine::Intents intents{[&](const IndexedItem&, qsizetype line) { opened.push_back(line); },
                               [&] { ++hidden; }};
    const QDateTime since(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    SinceLine quiet(ProjectNews{since, {}, {}, {}, {}}, dates(), now, intents);
    // A size and a show give the child widgets real geometry for the clicks to land in.
    quiet.resize(320, 60);
    quiet.show();
    EXPECT_FALSE(quiet.hasList());
    EXPECT_TRUE(quiet.summaryText().endsWith(" · files changed"));
    QTest::mouseClick(quiet.header(), Qt::LeftButton);
    EXPECT_FALSE(quiet.open()) << "a click without a list does nothing";
    QTest::mouseClick(quiet.hideButton(), Qt::LeftButton);
    // Hide runs its callback even when there was no list to open.
    EXPECT_EQ(hidden, 1);

    // Four done items show three and the button for the one more; a row opens at its line.
    SinceLine busy(ProjectNews{since, {item(0), item(1), item(2), item(3)}, {}, {}, {}}, dates(),
                   now, intents);
    busy.resize(320, 200);
    busy.show();
    QTest::mouseClick(busy.header(), Qt::LeftButton);
    ASSERT_TRUE(busy.open());
    ASSERT_EQ(busy.itemRows().size(), 3u);
    ASSERT_TRUE(busy.moreButton());
    EXPECT_EQ(busy.moreButton()->text(), "1 more");
    QTest::mouseClick(busy.itemRows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<qsizetype>{2}) << "the opener counts lines from 1";
    QTest::mouseClick(busy.moreButton(), Qt::LeftButton);
    // The event loop runs while waiting, so the fourth row need not be there the moment the click
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy.itemRows().size() == 4u; }));
}

// Pictures of an open since line in both appearances, for a person to look at; only with
// QUORLEN_SHOTS naming a folder.
TEST(SinceLine, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    // Reported as skipped rather than passed, so a normal run does not look as if pictures had
    // been made.
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    const QDateTime since(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    IndexedItem fresh = item(5);
    // The helper writes a ticked line, and a new item should appear as an open one.
    fresh.item.text = "- [ ] write the notes";
    for (const bool dark : {false, true}) {
        QWidget host;
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        host.setPalette(colours);
        host.setAutoFillBackground(true);
        // The host owns the line through its parent pointer and deletes it at the end of each
        // pass, so every appearance starts with new widgets.
        auto* line = new SinceLine(ProjectNews{since,
                                               {item(0), item(1), item(2), item(3)},
                                               {fresh},
                                               {HealthSignal::MissingSetup{{"README", "LICENSE"}}},
                                               {}},
                                   dates(), now, {}, &host);
        host.resize(380, 320);
        line->resize(380, 320);
        host.show();
        line->toggle();
        // Lets pending layout and paint events run, so the picture shows the opened list.
        QTest::qWait(10);
        host.grab().save(folder + (dark ? "/since-dark.png" : "/since-light.png"));
    }
}
