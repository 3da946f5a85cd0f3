#include "TaskFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Support/FixedClock.h"

#include "Tasks/TasksShown.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// A list of one group whose rows are tasks of TODO.md with these texts, one a line.
std::shared_ptr<const TaskList> listOf(const QStringList& texts)
{
    std::vector<IndexedItem> rows;
    for (qsizetype at = 0; at < texts.size(); ++at)
        rows.push_back(task(u"TODO.md"_s, at, texts[at]));
    auto made = std::make_shared<TaskList>();
    made->groups.push_back(group(u"web"_s, {section(u"TODO"_s, u"TODO.md"_s, std::move(rows))}));
    return made;
}

// A long run of alike rows around the rows a case changes, so most of both lists are alike.
QStringList padded(const QStringList& middle, int each)
{
    QStringList texts;
    for (int n = 0; n < each; ++n) texts << u"head %1"_s.arg(n);
    texts << middle;
    for (int n = 0; n < each; ++n) texts << u"tail %1"_s.arg(n);
    return texts;
}

// Takes `after` over `before` at the next refresh; a list long enough to be compared on the
// pool shows the list before until the comparison is in, and is then taken.
void takeNext(TasksShown& shown, const std::shared_ptr<const TaskList>& before,
              const std::shared_ptr<const TaskList>& after, bool pooled)
{
    QSignalSpy done(&shown, &TasksShown::compareDone);
    shown.take(after, u"Tasks"_s, 2, true);
    if (!pooled) {
        EXPECT_EQ(done.count(), 0);
        return;
    }
    EXPECT_EQ(shown.shownFor(u"Tasks"_s, after), before) << "shown before it is compared";
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }));
    shown.take(after, u"Tasks"_s, 2, true);
}

struct Case {
    const char* what;
    QStringList before;
    QStringList after;
    QStringList arrived;  // the texts marked as just arrived
    QStringList leaving;  // the texts fading out
};

TEST(TasksShownTest, ComparesTheRowsOfTwoBuildsOfAView)
{
    const std::vector<Case> cases = {
        {"one row added between", {"a", "b"}, {"a", "new", "b"}, {"new"}, {}},
        {"one row gone", {"a", "gone", "b"}, {"a", "b"}, {}, {"gone"}},
        {"a row moved from the head to the tail is neither",
         {"moved", "a"},
         {"a", "moved"},
         {},
         {}},
        // A row whose text changed in place has not come in, and its old text did not leave.
        {"a text edited in place", {"a", "old text", "b"}, {"a", "new text", "b"}, {}, {}},
        {"nothing changed", {"a", "b"}, {"a", "b"}, {}, {}},
        // The same text again in the same file is the row the list already had.
        {"a row's text repeated", {"twice", "a"}, {"twice", "a", "twice"}, {}, {}},
    };
    // Alone, among long runs alike, and in lists long enough to be compared on the pool.
    for (const Case& test : cases)
        for (const int each : {0, 300, 1100}) {
            SCOPED_TRACE(std::string(test.what) + ", " + std::to_string(each) + " alike each side");
            FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
            SteppedTimers timers;
            TasksShown shown(clock, Calendar(), timers);
            const auto before = listOf(each ? padded(test.before, each) : test.before);
            const auto after = listOf(each ? padded(test.after, each) : test.after);
            shown.take(before, u"Tasks"_s, 1, true);
            takeNext(shown, before, after, each > 1000);
            QStringList arrived;
            for (const TaskList::Group& group : after->groups)
                for (const TaskList::Section& section : group.sections)
                    for (const TaskList::SharedItem& row : section.rows)
                        if (shown.arrived(row.get())) arrived << row.get().item.text;
            EXPECT_EQ(arrived, test.arrived);
            // The rows that left fade once their fade starts.
            timers.advance(std::chrono::milliseconds(20));
            QStringList leaving;
            for (const TaskList::Group& group : before->groups)
                for (const TaskList::Section& section : group.sections)
                    for (const TaskList::SharedItem& row : section.rows)
                        if (shown.isLeaving(row.get())) leaving << row.get().item.text;
            EXPECT_EQ(leaving, test.leaving);
        }
}

// The first redraw after a snapshot may show the build before it while the new one is made:
// taking that build again at the new refresh leaves the new build still to be compared.
TEST(TasksShownTest, ABuildTakenAgainAtANewRefreshLeavesTheNextOneCompared)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    TasksShown shown(clock, Calendar(), timers);
    const auto before = listOf({"a", "b"});
    const auto after = listOf({"a", "new", "b"});
    shown.take(before, u"Tasks"_s, 1, true);
    shown.take(before, u"Tasks"_s, 2, true);
    shown.take(after, u"Tasks"_s, 2, true);
    EXPECT_TRUE(shown.arrived(after->groups[0].sections[0].rows[1].get()));
    EXPECT_FALSE(shown.arrived(after->groups[0].sections[0].rows[0].get()));
}

}  // namespace

TEST(TasksShownTest, ACardOfP0RowsIsOneCopyPerBuildThatKeepsTheBuildsProgress)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    const Calendar calendar;
    TasksShown shown(clock, calendar, timers);
    const auto built = listOf({"a", "b", "c"});
    // Counted in the pool with the build: a figure the list itself would not give, so a count
    // made again here would show.
    shown.counted(built, BuiltProgress{7, 9, calendar.day(clock.now())});
    const std::vector<IndexedItem> p0 = {task(u"BUGS.md"_s, 0, u"crash #p0"_s)};

    const auto with = shown.withP0(built, p0);
    ASSERT_NE(with, built);
    EXPECT_EQ(with->p0, p0);
    EXPECT_EQ(with->groups.size(), built->groups.size());
    // The page drawn again asks again, with the build counted again by its controller.
    shown.counted(built, BuiltProgress{7, 9, calendar.day(clock.now())});
    EXPECT_EQ(shown.withP0(built, p0), with) << "the same build and rows: the same list";
    const TasksShown::Progress progress = shown.progress(with);
    EXPECT_EQ(progress.done, 7);
    EXPECT_EQ(progress.total, 9);

    EXPECT_EQ(shown.withP0(built, {}), built) << "no rows: the build itself";
    const std::vector<IndexedItem> more = {p0[0], task(u"BUGS.md"_s, 1, u"leak #p0"_s)};
    const auto other = shown.withP0(built, more);
    EXPECT_NE(other, with);
    EXPECT_EQ(other->p0, more);
    const auto next = listOf({"a", "b"});
    EXPECT_NE(shown.withP0(next, more), other) << "a new build is copied anew";
}

TEST(TasksShownTest, ALongListNoBuildCountedIsCountedOnThePoolWithTheLastCountMeanwhile)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    const Calendar calendar;
    TasksShown shown(clock, calendar, timers);
    const auto shortList = listOf({"a", "b"});
    EXPECT_EQ(shown.progress(shortList), (TasksShown::Progress{0, 2})) << "a short list: here";
    EXPECT_FALSE(shown.counting());

    // A completion hold's still copy: a build's rows with one of them ticked.
    const auto longList = [](int done) {
        std::vector<IndexedItem> rows;
        for (int at = 0; at < 5000; ++at)
            rows.push_back(task(u"TODO.md"_s, at, u"row %1"_s.arg(at), {}, {}, ItemKind::todo,
                                at < done ? ItemStatus::done : ItemStatus::open));
        auto made = std::make_shared<TaskList>();
        made->groups.push_back(
            group(u"web"_s, {section(u"TODO"_s, u"TODO.md"_s, std::move(rows))}));
        return std::shared_ptr<const TaskList>(std::move(made));
    };
    const auto held = longList(1);
    QSignalSpy drawn(&shown, &TasksShown::listInputsChanged);
    EXPECT_EQ(shown.progress(held), (TasksShown::Progress{0, 2})) << "the last count meanwhile";
    EXPECT_TRUE(shown.counting());
    EXPECT_EQ(shown.progress(held), (TasksShown::Progress{0, 2})) << "asked again: one count";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.counting(); }));
    EXPECT_EQ(drawn.count(), 1) << "the views draw the count once it is in";
    EXPECT_EQ(shown.progress(held), (TasksShown::Progress{1, 5000}));
    EXPECT_FALSE(shown.counting()) << "counted once per list";

    // Another copy with the same count draws nothing new when its count comes.
    const auto again = longList(1);
    EXPECT_EQ(shown.progress(again), (TasksShown::Progress{1, 5000}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.counting(); }));
    EXPECT_EQ(drawn.count(), 1);
}

TEST(TasksShownTest, ACardsRowsOfTheSameBuildSnapshotAndDayAreNotReadAgain)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    const Calendar calendar;
    TasksShown shown(clock, calendar, timers);
    const auto built = listOf({"a", "b"});
    const QDate day = calendar.day(clock.now());
    const std::vector<IndexedItem> p0 = {
        task(u"BUGS.md"_s, 0, u"crash #p0"_s),
        task(u"IDEAS.md"_s, 0, u"rewrite #p0"_s, {}, {}, ItemKind::idea)};

    const auto with = shown.withP0(built, p0, {1, day, true, false});
    ASSERT_EQ(with->p0.size(), 1u) << "tasks only";
    EXPECT_EQ(with->p0[0].item.path, u"BUGS.md"_s);
    // Rows the same snapshot could not give: had they been read again, the card would show
    // them.
    const std::vector<IndexedItem> other = {task(u"OTHER.md"_s, 0, u"other #p0"_s)};
    EXPECT_EQ(shown.withP0(built, other, {1, day, true, false}), with);

    struct Case {
        const char* what;
        TasksShown::P0Rows from;
        size_t rows;
    };
    for (const Case& c : {Case{"a new snapshot", {2, day, true, false}, 1},
                          Case{"the next day", {1, day.addDays(1), true, false}, 1},
                          Case{"ideas too", {1, day, true, true}, 2}}) {
        shown.withP0(built, p0, {1, day, true, false});
        const auto again = shown.withP0(built, p0, c.from);
        EXPECT_EQ(again->p0.size(), c.rows) << c.what;
    }
    EXPECT_EQ(shown.withP0(built, {}, {3, day, true, false}), built) << "no rows: the build";
    const auto next = listOf({"a"});
    EXPECT_EQ(shown.withP0(next, p0, {3, day, true, false})->groups, next->groups)
        << "a new build is made with its own groups";
}

// Every list with the #p0 card shares the card's rows: over a workspace of thousands of #p0
// lines a newer build of the page copies none of them, and narrowing them to tasks is done once
// per snapshot.
TEST(TasksShownTest, ListsWithTheCardShareItsRowsAndCopyNoItem)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    const Calendar calendar;
    TasksShown shown(clock, calendar, timers);
    const QDate day = calendar.day(clock.now());
    const auto rowsOf = [](bool withIdea) {
        std::vector<IndexedItem> rows;
        for (int at = 0; at < 14000; ++at)
            rows.push_back(task(u"BUGS.md"_s, at, u"crash %1 #p0"_s.arg(at)));
        if (withIdea)
            rows.push_back(task(u"IDEAS.md"_s, 0, u"rewrite #p0"_s, {}, {}, ItemKind::idea));
        return TaskListRows(std::move(rows));
    };
    struct Case {
        const char* what;
        bool withIdea;
        bool sharedWithTheSnapshots;
    };
    for (const Case& c :
         {Case{"every row kept", false, true}, Case{"an idea left out", true, false}}) {
        const TaskListRows p0 = rowsOf(c.withIdea);
        const auto first = shown.withP0(listOf({"a", "b"}), p0, {1, day, true, false});
        const auto newer = shown.withP0(listOf({"a", "b", "c"}), p0, {1, day, true, false});
        ASSERT_EQ(newer->p0.size(), 14000u) << c.what;
        EXPECT_TRUE(newer->p0.sharesWith(first->p0)) << c.what;
        EXPECT_EQ(&newer->p0[0], &first->p0[0]) << c.what;
        EXPECT_EQ(newer->p0.sharesWith(p0), c.sharedWithTheSnapshots) << c.what;
        EXPECT_EQ(newer->groups.size(), 1u) << c.what;
        EXPECT_EQ(newer->groups[0].sections[0].rows.size(), 3u) << c.what;
    }
}

// The answers kept for the lists asked about (their counts, their rows, the card's copy) know a
// build by identity alone: a build no view holds any more is freed, not kept for them.
TEST(TasksShownTest, TheAnswersKeptForABuildDoNotKeepItAlive)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    SteppedTimers timers;
    const Calendar calendar;
    TasksShown shown(clock, calendar, timers);
    const std::vector<IndexedItem> p0 = {task(u"BUGS.md"_s, 0, u"crash #p0"_s)};
    auto built = listOf({"a", "b", "c"});
    auto before = listOf({"a", "b"});
    shown.counted(before, BuiltProgress{0, 2, calendar.day(clock.now())});
    shown.counted(built, BuiltProgress{1, 3, calendar.day(clock.now())});
    EXPECT_EQ(shown.progress(built), (TasksShown::Progress{1, 3}));
    EXPECT_EQ(shown.rows(built), 3);
    const auto with = shown.withP0(built, p0);
    EXPECT_EQ(shown.progress(with), (TasksShown::Progress{1, 3})) << "the card keeps the count";
    EXPECT_EQ(shown.withP0(built, p0), with) << "asked again while the build lives: one copy";

    const std::weak_ptr<const TaskList> gone = built;
    const std::weak_ptr<const TaskList> goneBefore = before;
    built.reset();
    before.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneBefore.expired());
    // A new build at the same place is a new list: nothing kept answers for it.
    const auto next = listOf({"a", "b", "c", "d"});
    EXPECT_EQ(shown.rows(next), 4);
}
