/*
 * Tests the store of squash notices and its 60-second countdown, kept per kind. A part enters
 * through add(), may wait for attach(), and leaves by undo, dismissal or expiry. Time moves only
 * when a test sets the clock, and tick() is called by hand to clear what has expired. The fixture
 * records what undoPart receives, so the order of undos can be compared.
 */
#include "Rows/SquashNotices.h"

#include "Support/FixedClock.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Kind = SquashNotices::Kind;

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

class SquashNoticesTest : public ::testing::Test {
protected:
    SquashNoticesTest()
    {
        notices.panelShown = [this] { return panel; };
        notices.undoPart = [this](Kind kind, const SquashNotices::Part& part) {
            undone.push_back({kind, part.id});
            // Looks back into the store while undo() is still running, to record whether the
            // notice had already been removed by then.
            stillStored.push_back(notices.notices().contains(kind));
        };
    }

    static SquashNotices::Part part(int count = 1)
    {
        SquashNotices::Part made;
        made.id = QUuid::createUuid();
        made.count = count;
        return made;
    }
    // Moves the clock and nothing else. An expired notice therefore stays stored until tick() or
    // another call deals with it.
    void after(qint64 ms) { clock.set(clock.now().addMSecs(ms)); }
    QDateTime now() const { return clock.now(); }

    FixedClock clock{kStart};
    bool panel = true;
    SquashNotices notices{clock};
    std::vector<std::pair<Kind, QUuid>> undone;
    std::vector<bool> stillStored;
};

TEST_F(SquashNoticesTest, APartOfNothingShowsNothing)
{
    // A part with count 0 is dropped on entry, so it must not start the timer either.
    notices.add(Kind::tasks, part(0));
    EXPECT_TRUE(notices.notices().empty());
    EXPECT_FALSE(notices.timerRunning());
}

TEST_F(SquashNoticesTest, AHiddenPanelMakesTheNoticeWaitUntilShown)
{
    panel = false;
    notices.add(Kind::tasks, part());
    // Far more than 60 seconds pass, but the countdown has not begun, so the full share of 1.0 is
    // still left.
    after(500'000);
    notices.tick();
    ASSERT_TRUE(notices.live(Kind::tasks, now()));
    EXPECT_EQ(notices.left(Kind::tasks, now()), 1.0);

    // The panel flag is still false here, so it is this call that starts the 60 seconds, counted
    // from now and not from add().
    notices.shown();
    const QDateTime shownAt = now();
    EXPECT_EQ(notices.notices().at(Kind::tasks).ends, shownAt.addSecs(60));
    after(59'999);
    EXPECT_TRUE(notices.live(Kind::tasks, now()));
    // The end itself no longer counts as live: 59,999 ms is in time, 60,000 ms is over.
    after(1);
    EXPECT_FALSE(notices.live(Kind::tasks, now()));
    notices.undo(Kind::tasks);  // expired: nothing to undo
    EXPECT_TRUE(undone.empty());
    notices.tick();
    EXPECT_TRUE(notices.notices().empty());
    EXPECT_FALSE(notices.timerRunning());
}

TEST_F(SquashNoticesTest, AHoldKeepsTheTimeThatWasLeft)
{
    notices.add(Kind::stale, part());
    // Leaves 60,000 - 47,700 = 12,300 ms, a share of 12.3 / 60. While held, that share must not
    // shrink, however far the clock moves.
    after(47'700);
    notices.hold(Kind::stale, true);
    EXPECT_DOUBLE_EQ(notices.left(Kind::stale, now()), 12.3 / 60);
    after(30'000);
    notices.tick();
    EXPECT_DOUBLE_EQ(notices.left(Kind::stale, now()), 12.3 / 60);
    notices.hold(Kind::stale, false);
    // The end is worked out anew from the moment of release, so the 30 seconds under the hold cost
    // nothing.
    EXPECT_EQ(notices.notices().at(Kind::stale).ends, now().addMSecs(12'300));
    after(12'299);
    EXPECT_TRUE(notices.live(Kind::stale, now()));
    after(1);
    EXPECT_FALSE(notices.live(Kind::stale, now()));
}

TEST_F(SquashNoticesTest, AnotherPartRestartsTheFullTimeAndAnExpiredNoticeStartsAfresh)
{
    const auto first = part(2);
    notices.add(Kind::tasks, first);
    after(30'000);
    // The second part joins the first in one notice and moves the end to 60 seconds from now,
    // which is 90 seconds after the first add.
    notices.add(Kind::tasks, part(3));
    EXPECT_EQ(notices.notices().at(Kind::tasks).parts.size(), 2u);
    EXPECT_EQ(notices.notices().at(Kind::tasks).ends, now().addSecs(60));

    // Exactly at the end and without a tick, the old notice is expired but still stored. The next
    // add must replace its two parts, not append a third.
    after(60'000);
    const auto fresh = part();
    notices.add(Kind::tasks, fresh);
    ASSERT_EQ(notices.notices().at(Kind::tasks).parts.size(), 1u);
    EXPECT_EQ(notices.notices().at(Kind::tasks).parts[0], fresh);
}

TEST_F(SquashNoticesTest, UndoDismissesFirstThenTakesPartsBackLastToFirst)
{
    const auto a = part(), b = part(), c = part();
    for (const auto& one : {a, b, c}) notices.add(Kind::copies, one);
    notices.undo(Kind::copies);
    const std::vector<std::pair<Kind, QUuid>> expected{
        {Kind::copies, c.id}, {Kind::copies, b.id}, {Kind::copies, a.id}};
    EXPECT_EQ(undone, expected);
    // The notice was gone before the first callback, so an undoPart that looks into the store does
    // not meet the parts being undone.
    EXPECT_EQ(stillStored, std::vector<bool>(3, false));
}

TEST_F(SquashNoticesTest, AnEarlyUndoWaitsForTheLibrarysEntries)
{
    auto waiting = part(2);
    // Marks a part whose entry has yet to arrive. Until then undo() only queues the request, and
    // attach() with the same part id carries it out.
    waiting.awaitsAppSide = true;
    notices.add(Kind::tasks, waiting);
    EXPECT_FALSE(notices.undoable(Kind::tasks, now()));
    notices.undo(Kind::tasks);
    EXPECT_TRUE(undone.empty());
    EXPECT_TRUE(notices.undoQueued(Kind::tasks));

    const QUuid entry = QUuid::createUuid();
    notices.attach(Kind::tasks, waiting.id, entry);
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0].second, waiting.id);
    EXPECT_FALSE(notices.undoQueued(Kind::tasks));
}

TEST_F(SquashNoticesTest, AttachingMakesTheNoticeUndoable)
{
    auto waiting = part();
    waiting.awaitsAppSide = true;
    notices.add(Kind::stale, waiting);
    const QUuid entry = QUuid::createUuid();
    notices.attach(Kind::stale, waiting.id, entry);
    // No undo was queued this time, so attach() just stores the entry and the notice stays.
    EXPECT_TRUE(notices.undoable(Kind::stale, now()));
    EXPECT_EQ(notices.notices().at(Kind::stale).parts[0].appSide, entry);
}

TEST_F(SquashNoticesTest, UndidRemovesPartsAndCopiesRetireOnePartPerKind)
{
    const auto a = part(), b = part();
    notices.add(Kind::phase, a);
    notices.add(Kind::phase, b);
    const auto ends = notices.notices().at(Kind::phase).ends;
    notices.undid(Kind::phase, a.id);
    EXPECT_EQ(notices.notices().at(Kind::phase).parts.size(), 1u);
    // Removing one of two parts must leave the countdown as it was, neither restarted nor
    // shortened.
    EXPECT_EQ(notices.notices().at(Kind::phase).ends, ends);
    notices.undid(Kind::phase, b.id);
    EXPECT_FALSE(notices.notices().contains(Kind::phase));

    const QUuid copy1 = QUuid::createUuid(), copy2 = QUuid::createUuid();
    auto copies = part();
    copies.copies = {copy1};
    auto today = part();
    today.copies = {copy2};
    notices.add(Kind::copies, copies);
    notices.add(Kind::today, today);
    notices.add(Kind::today, today);
    // This overload takes copy ids instead of a kind and a part id, so one call can clear parts
    // from several kinds.
    notices.undid(QSet<QUuid>{copy1, copy2});
    EXPECT_FALSE(notices.notices().contains(Kind::copies));
    EXPECT_FALSE(notices.notices().contains(Kind::today));  // both parts share the id
}

TEST_F(SquashNoticesTest, TheTimerRunsOnlyWhileNoticesAreStored)
{
    notices.add(Kind::tasks, part());
    EXPECT_TRUE(notices.timerRunning());
    notices.dismiss(Kind::tasks);
    // Dismissing empties the store but leaves the timer on; the next tick finds nothing stored and
    // stops it, and a later add() starts it again.
    EXPECT_TRUE(notices.timerRunning());
    notices.tick();
    EXPECT_FALSE(notices.timerRunning());
    notices.add(Kind::tasks, part());
    EXPECT_TRUE(notices.timerRunning());
}

}  // namespace
