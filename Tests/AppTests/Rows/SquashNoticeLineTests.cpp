/*
 * Tests the line that reports a squash and offers to undo or dismiss it. The wording is checked
 * through the static functions what() and list(), without a widget. The fixture then joins a real
 * SquashNotices store to a clock set by hand. Changes to the store reach the line by themselves,
 * and the line's buttons and hovering act back on the store.
 */
#include "Rows/QuietButton.h"
#include "Rows/SquashNoticeLine.h"

#include "Support/FixedClock.h"

#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Kind = SquashNotices::Kind;
using Part = SquashNotices::Part;

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc());

// Makes a part with a fresh id, so that parts can be told apart. The optional callback sets
// further fields after the count and is skipped when null.
Part part(int count, std::function<void(Part&)> more = nullptr)
{
    Part made;
    made.id = QUuid::createUuid();
    made.count = count;
    if (more) more(made);
    return made;
}

QSet<QUuid> copies(int n)
{
    QSet<QUuid> out;
    for (int i = 0; i < n; ++i) out.insert(QUuid::createUuid());
    return out;
}

// A draft part is named as a draft and its count is not added to the done tasks. Phases are
// counted by their names, not by count: one is named outright, several are numbered, and a part
// without a phase name gives 0.
TEST(SquashNoticeLine, whatNamesTheSquashedThings)
{
    struct Case {
        Kind kind;
        std::vector<Part> parts;
        QString phrase;
    };
    // Sorted lines are part of the count: 4 plus a part of 2 with 2 sorted gives 4 + (2 - 2) = 4
    // done tasks and 2 sorted lines. Copies are called old only if the parts are all automatic, so
    // 2 automatic and 1 other read "3 copies".
    const std::vector<Case> cases = {
        {Kind::tasks,
         {part(4), part(2, [](Part& p) { p.sorted = 2; })},
         "4 done tasks and 2 sorted lines"},
        {Kind::tasks, {part(3, [](Part& p) { p.sorted = 3; })}, "3 sorted lines"},
        {Kind::tasks, {part(1)}, "1 done task"},
        {Kind::copies, {part(1, [](Part& p) { p.automatic = true; })}, "1 old copy"},
        {Kind::copies, {part(2, [](Part& p) { p.automatic = true; }), part(1)}, "3 copies"},
        {Kind::today,
         {part(3), part(5, [](Part& p) { p.copies = copies(5); }),
          part(1, [](Part& p) { p.draft = RootPath{}; })},
         "3 done tasks, 5 old copies, and a draft"},
        {Kind::today, {part(1, [](Part& p) { p.draft = RootPath{}; })}, "a draft"},
        {Kind::today,
         {part(1, [](Part& p) { p.draft = RootPath{}; }),
          part(1, [](Part& p) { p.draft = RootPath{}; })},
         "2 drafts"},
        {Kind::stale, {part(2)}, "2 stale tasks"},
        {Kind::phase,
         {part(1, [](Part& p) { p.phase = QStringLiteral("Phase 2"); })},
         "Phase 2 into one line"},
        {Kind::phase,
         {part(1, [](Part& p) { p.phase = QStringLiteral("A"); }),
          part(1, [](Part& p) { p.phase = QStringLiteral("B"); }),
          part(1, [](Part& p) { p.phase = QStringLiteral("C"); })},
         "3 phases, each into one line"},
        {Kind::phase, {part(1)}, "0 phases, each into one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase.toStdString());
        SquashNotices::Notice notice;
        notice.parts = c.parts;
        EXPECT_EQ(SquashNoticeLine::what(notice, c.kind), c.phrase);
    }
}

TEST(SquashNoticeLine, listUsesTheSerialComma)
{
    // An empty list gives an empty text; Qt treats null and empty strings as equal here.
    EXPECT_EQ(SquashNoticeLine::list({}), QString());
    EXPECT_EQ(SquashNoticeLine::list({"a"}), QStringLiteral("a"));
    EXPECT_EQ(SquashNoticeLine::list({"a", "b"}), QStringLiteral("a and b"));
    EXPECT_EQ(SquashNoticeLine::list({"a", "b", "c", "d"}), QStringLiteral("a, b, c, and d"));
}

// The panel counts as shown throughout, so a countdown starts as soon as a part is added.
class SquashNoticeLineTest : public ::testing::Test {
protected:
    SquashNoticeLineTest()
    {
        notices.panelShown = [] { return true; };
        notices.undoPart = [this](Kind, const Part& undonePart) { undone.append(undonePart.id); };
    }

    // Must stay above notices, which is constructed from it; members are built in the order of
    // declaration.
    FixedClock clock{kStart};
    SquashNotices notices{clock};
    QList<QUuid> undone;
};

TEST_F(SquashNoticeLineTest, theLineShowsOnlyALiveNoticeOfItsKind)
{
    SquashNoticeLine line(Kind::tasks, notices, clock);
    EXPECT_FALSE(line.isVisible());
    EXPECT_TRUE(line.sentence().isEmpty());
    notices.add(Kind::copies, part(2));
    EXPECT_FALSE(line.isVisible());
    notices.add(Kind::tasks, part(3));
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.sentence(), QStringLiteral("Squashed 3 done tasks"));
    EXPECT_EQ(line.accessibleName(), QStringLiteral("Squashed 3 done tasks"));
    EXPECT_DOUBLE_EQ(line.left(), 1.0);
    EXPECT_GE(line.height(), 24);

    // The ring follows the clock four times a second; an expired notice is not drawn.
    auto* ring = line.findChild<QTimer*>(QStringLiteral("ringTimer"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->interval(), 250);
    clock.set(kStart.addSecs(15));
    // Fires the timer's signal by hand instead of waiting. After 15 of 60 seconds, 45 / 60 = 0.75
    // is left.
    QMetaObject::invokeMethod(ring, "timeout");
    EXPECT_DOUBLE_EQ(line.left(), 0.75);
    // The store has not been ticked, so the line itself must leave out a notice whose 60 seconds
    // are over.
    clock.set(kStart.addSecs(61));
    notices.hold(Kind::copies, true);  // any change redraws the line
    EXPECT_FALSE(line.isVisible());
}

TEST_F(SquashNoticeLineTest, restingOnTheLineHoldsItsCountdown)
{
    notices.add(Kind::stale, part(2));
    SquashNoticeLine line(Kind::stale, notices, clock);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&line, &enter);
    // Twice the full time has passed, but the notice stays live because the pointer entered before
    // it ran out.
    clock.set(kStart.addSecs(120));
    EXPECT_TRUE(notices.live(Kind::stale, clock.now()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&line, &leave);
    EXPECT_TRUE(notices.live(Kind::stale, clock.now()));
    // An end time that is set again shows that the countdown resumed when the pointer left.
    EXPECT_TRUE(notices.notices().at(Kind::stale).ends);
}

TEST_F(SquashNoticeLineTest, undoAndDismissReachTheStore)
{
    const Part squashed = part(1);
    notices.add(Kind::tasks, squashed);
    SquashNoticeLine line(Kind::tasks, notices, clock);
    // The line has no layout around it, so it needs a width here to place its buttons.
    line.resize(400, 24);
    EXPECT_EQ(line.undoButton()->text(), QStringLiteral("Undo"));
    EXPECT_EQ(line.undoButton()->toolTip(), QStringLiteral("Undo this squash"));
    EXPECT_EQ(line.dismissButton()->toolTip(), QStringLiteral("Dismiss"));
    EXPECT_EQ(line.dismissButton()->accessibleName(), QStringLiteral("Dismiss"));
    EXPECT_EQ(line.dismissButton()->size(), QSize(24, 24));
    QTest::mouseClick(line.undoButton(), Qt::LeftButton);
    EXPECT_EQ(undone, QList<QUuid>{squashed.id});
    EXPECT_FALSE(line.isVisible());

    notices.add(Kind::tasks, part(2));
    EXPECT_TRUE(line.isVisible());
    QTest::mouseClick(line.dismissButton(), Qt::LeftButton);
    EXPECT_FALSE(line.isVisible());
    // Still 1 from the first click: dismissing drops the notice without taking the squash back.
    EXPECT_EQ(undone.size(), 1);
}

}  // namespace
