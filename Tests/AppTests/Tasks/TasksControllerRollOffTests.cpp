/*
 * Exercises what happens to rows as time passes or the library refreshes: done rows leave the
 * lists after five minutes with one counted notice, and rows arrive or leave between two lists of
 * one view. The roll-off tests move a clock and stepped timers by hand, then read the notices
 * back. The arrival tests hand lists to shown() and ask shownState() about single rows, with a
 * refresh() in between, because a second list within the same refresh is not compared.
 */
#include "ListFixture.h"
#include "TaskFixture.h"

#include "../Panel/SteppedTimers.h"

#include "Rows/SquashNotices.h"

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

// The clock and the timers are moved separately: the clock gives the time the controller reads,
// the timers make its callback run. A test sets the clock first and advances the timers after, or
// the callback would work with a stale time.
class RollOffTest : public ListTest {
protected:
    RollOffTest()
    {
        // Set before any controller is made, since rows that left before that moment are not
        // counted.
        clock.set(at(10, 0));
        // Only the rows of the test are done.
        items.clear();
    }

    TasksController& start()
    {
        // The snapshot is opened here, so a test has to fill items before it calls start().
        open();
        TasksController& tasks =
            make([this](TasksOptions& services) { services.timers = &timers; });
        tasks.setNotices(&notices);
        return tasks;
    }

    // Adds up the parts of the tasks notice, so 3 may be one part of three rows or three parts of
    // one row; parts() tells the two apart. With no such notice the count is 0.
    int counted() const
    {
        const auto found = notices.notices().find(SquashNotices::Kind::tasks);
        if (found == notices.notices().end()) return 0;
        int count = 0;
        for (const SquashNotices::Part& part : found->second.parts) count += part.count;
        return count;
    }

    size_t parts() const
    {
        const auto found = notices.notices().find(SquashNotices::Kind::tasks);
        return found == notices.notices().end() ? 0 : found->second.parts.size();
    }

    SteppedTimers timers;
    SquashNotices notices{clock};
};

TEST_F(RollOffTest, ADoneRowLeavesAfterFiveMinutesWithOneNotice)
{
    items = {line("a", "web/TODO.md", 0, "open one", "web"),
             done(line("a", "web/TODO.md", 1, "done at ten", "web"), at(10, 0))};
    TasksController& tasks = start();
    const auto listed = tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                                   std::nullopt, std::nullopt, false, clock.now());
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(rowTexts(*listed).contains("done at ten"));
    // Done at 10:00:00.000, plus five minutes, plus a margin of 50 ms.
    EXPECT_EQ(tasks.clearAt(), at(10, 5, 0, 50));

    // One millisecond short of the deadline: 5 * 60,000 + 49 = 300,049 ms.
    clock.set(at(10, 5, 0, 49));
    timers.advance(300'049ms);
    EXPECT_EQ(counted(), 0);
    clock.set(at(10, 5, 0, 50));
    timers.advance(1ms);
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(parts(), 1u);
    EXPECT_EQ(tasks.clock(), at(10, 5, 0, 50));
    // The one done row is gone, so there is nothing left to arm a timer for.
    EXPECT_FALSE(tasks.clearAt());
    const auto after = tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                                  std::nullopt, std::nullopt, false, clock.now());
    EXPECT_FALSE(rowTexts(*after).contains("done at ten"));
}

TEST_F(RollOffTest, AnEarlierRowReplacesTheArmedTimerAndALaterOneKeepsIt)
{
    TasksController& tasks = start();
    tasks.scheduleClear(std::nullopt);
    EXPECT_FALSE(tasks.clearAt());
    tasks.scheduleClear(at(10, 10));
    EXPECT_EQ(tasks.clearAt(), at(10, 10, 0, 50));
    // Neither a later time nor an empty one may push back or cancel the deadline already armed.
    tasks.scheduleClear(at(10, 20));
    tasks.scheduleClear(std::nullopt);
    EXPECT_EQ(tasks.clearAt(), at(10, 10, 0, 50));
    // An earlier time takes over and the old timer is dropped, hence one waiting and not two.
    tasks.scheduleClear(at(10, 2));
    EXPECT_EQ(tasks.clearAt(), at(10, 2, 0, 50));
    EXPECT_EQ(timers.waiting(), 1);
    tasks.scheduleClear(at(9, 0));  // already past: at once, after the margin
    // The past time is raised to the clock's 10:00:00.000 before the 50 ms are added.
    EXPECT_EQ(tasks.clearAt(), at(10, 0, 0, 50));
}

TEST_F(RollOffTest, APanelHiddenForAnHourCountsEachRowOnce)
{
    // The first three leave five minutes after they were done, at 10:06, 10:25 and 10:45, all
    // between the controller's start at 10:00 and the count at 11:00.
    items = {done(line("a", "web/TODO.md", 0, "one", "web"), at(10, 1)),
             done(line("a", "web/TODO.md", 1, "two", "web", ItemKind::triage), at(10, 20)),
             done(line("b", "tool/BUGS.md", 0, "three", "tool", ItemKind::triage), at(10, 40)),
             // Never counted: done before the first read, squashed, a principle, or gone
             // before the controller was made.
             [&] {
                 auto row = done(line("a", "web/TODO.md", 2, "found done", "web"), at(10, 2));
                 row.doneBeforeFirstRead = true;
                 return row;
             }(),
             [&] {
                 auto row = done(line("a", "web/TODO.md", 3, "squashed", "web"), at(10, 2));
                 row.squashed = true;
                 return row;
             }(),
             done(line("a", "web/TODO.md", 4, "a rule", "web", ItemKind::principle), at(10, 2)),
             done(line("a", "web/TODO.md", 5, "long gone", "web"), at(9, 0))};
    TasksController& tasks = start();
    // Only the clock moves. The timers stand still, so the whole hour is caught up in the one call
    // below.
    clock.set(at(11, 0));
    tasks.noteRollOff(clock.now());
    EXPECT_EQ(counted(), 3);
    EXPECT_EQ(parts(), 1u);
    // Two of the three rows are triage items, and sorted counts those within the total.
    EXPECT_EQ(notices.notices().at(SquashNotices::Kind::tasks).parts[0].sorted, 2);
    // No further row has left since the last call, so neither of these adds a second part.
    tasks.noteRollOff(at(11, 0, 1));
    tasks.noteRollOff(at(12, 0));
    EXPECT_EQ(parts(), 1u);

    // Undoing the notice keeps the three rows from rolling off again.
    const SquashNotices::Part part = notices.notices().at(SquashNotices::Kind::tasks).parts[0];
    // The undo handle is optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(part.appSide);
    library->undo(*part.appSide);
    drain();
    EXPECT_EQ(tasks.rolledBack().size(), 3);
}

TEST_F(RollOffTest, NoSnapshotCountsNothingAndKeepsTheWindow)
{
    // Without open() there is no snapshot to look through, and the call must cope with that and
    // add no notice.
    TasksController& tasks = make();
    tasks.setNotices(&notices);
    tasks.noteRollOff(at(11, 0));
    EXPECT_EQ(counted(), 0);
}

class ArrivalsTest : public ListTest {
protected:
    // A list of one group holding `count` rows of the file.
    static std::shared_ptr<const TaskList> rows(int count, const QString& file = "web/TODO.md")
    {
        std::vector<IndexedItem> made;
        // Line and text depend only on the index and the file, so rows(1) and rows(13) share row
        // 0, while another file name gives a list with no row in common.
        for (int at = 0; at < count; ++at)
            made.push_back(line("a", file, at, QStringLiteral("row %1 of %2").arg(at).arg(file)));
        auto list = std::make_shared<TaskList>();
        list->groups.push_back(group("web", {section("Rows", file, made)}));
        return list;
    }
};

TEST_F(ArrivalsTest, TwelveArrivalsAreMarkedAndThirteenAreNot)
{
    open();
    TasksController& tasks = make();
    const auto before = rows(1);
    EXPECT_EQ(tasks.shown(before, "today"), before);  // the first call only records its list

    // Without this the next list would count as the same refresh and no row would be marked.
    refresh();
    const auto twelve = rows(13);  // one row stays; twelve are new
    tasks.shown(twelve, "today");
    // arrived() gives a bool, so the sum is the number of marked rows.
    int marked = 0;
    for (const auto& row : twelve->groups[0].sections[0].rows)
        marked += tasks.shownState().arrived(*row);
    EXPECT_EQ(marked, 12);
    // The mark wears off with the clock: row 5, one of the twelve, has lost it after this step.
    clock.advance(2);
    EXPECT_FALSE(tasks.shownState().arrived(*twelve->groups[0].sections[0].rows[5]));

    refresh();
    // Past the limit the change is shown plainly: the new list comes back at once, and the old one
    // is not held for a fade.
    const auto more = rows(13, "notes/Ideas.md");  // thirteen new rows, thirteen leaving
    EXPECT_EQ(tasks.shown(more, "today"), more);
    for (const auto& row : more->groups[0].sections[0].rows)
        EXPECT_FALSE(tasks.shownState().arrived(*row));
}

TEST_F(ArrivalsTest, ALineEditedInPlaceIsNotAnArrival)
{
    open();
    TasksController& tasks = make();
    tasks.shown(rows(2), "today");
    refresh();
    const QString file = "web/TODO.md";
    auto edited = std::make_shared<TaskList>();
    edited->groups.push_back(
        group("web", {section("Rows", file,
                              {line("a", file, 0, "row 0 of web/TODO.md"),
                               line("a", file, 1, "edited"), line("a", file, 2, "new")})}));
    tasks.shown(edited, "today");
    const auto& shown = edited->groups[0].sections[0].rows;
    EXPECT_FALSE(tasks.shownState().arrived(*shown[0]));
    EXPECT_FALSE(tasks.shownState().arrived(*shown[1]));  // the same line, its text changed
    EXPECT_TRUE(tasks.shownState().arrived(*shown[2]));
}

TEST_F(ArrivalsTest, OneRefreshIsComparedOncePerView)
{
    open();
    TasksController& tasks = make();
    tasks.shown(rows(1), "today");
    const auto three = rows(3);
    tasks.shown(three, "today");  // same refresh: nothing compared
    EXPECT_FALSE(tasks.shownState().arrived(*three->groups[0].sections[0].rows[2]));
    refresh();
    tasks.shown(three, "all");  // another view: only recorded
    tasks.shown(three, "today");
    // Row 2 was already in the last list given for "today", so coming back to that view must not
    // mark it.
    EXPECT_FALSE(tasks.shownState().arrived(*three->groups[0].sections[0].rows[2]));
}

TEST_F(ArrivalsTest, RowsThatLeaveFadeOutTogether)
{
    open();
    SteppedTimers timers;
    TasksController& tasks = make([&](TasksOptions& services) { services.timers = &timers; });
    // Despite the names, this list has three rows and the next has one, so rows 1 and 2 are the
    // ones that leave.
    const auto two = rows(3);
    tasks.shown(two, "today");
    refresh();
    const auto one = rows(1);
    EXPECT_EQ(tasks.shown(one, "today"), two);  // the leaving rows stay for the fade
    const IndexedItem& leaving = two->groups[0].sections[0].rows[2];
    EXPECT_FALSE(tasks.shownState().isLeaving(leaving));
    timers.advance(20ms);
    EXPECT_TRUE(tasks.shownState().isLeaving(leaving));
    // Read in mid-fade, so that the check below sees the end of the fade add one step for both
    // rows together, not one for each.
    const qint64 steps = tasks.shownState().leaveSteps();
    timers.advance(200ms);
    EXPECT_FALSE(tasks.shownState().isLeaving(leaving));
    EXPECT_EQ(tasks.shownState().leaveSteps(), steps + 1);
    // With the fade over, the same call gives the new list.
    EXPECT_EQ(tasks.shown(one, "today"), one);
}

}  // namespace
