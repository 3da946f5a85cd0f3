/*
 * Checks the row queries on small hand-built lists, and the controller's progress counts, snooze
 * titles and copied text. The plain tests call ListQueries and TasksFiles directly, with no
 * controller; the QueryTest ones first take a TasksController from make() and read the fixture's
 * clock and copied texts. Rows come from task(), section() and group(), so a row's path, line,
 * text and tags decide what a query makes of it.
 */
#include "ControllerFixture.h"
#include "TaskFixture.h"
#include "Tasks/TasksFiles.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

using QueryTest = ControllerTest;

TEST(TasksQueries, RowOrdersWithAndWithoutTheFocus)
{
    TaskList list;
    list.focus = task("f.md", 0, "focus");
    list.p0 = {task("p.md", 0, "p0 a", {"p0"}), task("p.md", 1, "p0 b", {"p0"})};
    list.groups = {group("web", {section("S", "TODO.md", {task("TODO.md", 0, "a")})}),
                   group("api", {section("S", "TODO.md", {task("TODO.md", 0, "a")})})};
    QStringList all;
    for (const auto& row : ListQueries::allRows(list)) all << row.item.text;
    // The focus comes first, then the #p0 rows, then the groups in order. Nothing is merged here:
    // "a" stands once for each group that holds it.
    EXPECT_EQ(all, (QStringList{"focus", "p0 a", "p0 b", "a", "a"}));
    QStringList keys;
    for (const auto& row : ListQueries::keyRows(list)) keys << row.group->id();
    // Four keys for five rows: the focus row is left out, and a #p0 row goes by the id of the #p0
    // group.
    EXPECT_EQ(keys, (QStringList{TaskList::p0GroupID(), TaskList::p0GroupID(), "r/web", "r/api"}));
    EXPECT_EQ(ListQueries::listRows(list).size(), 1u);  // the same task in two groups
}

TEST(TasksQueries, NewRowsToldFromEditsInPlace)
{
    const std::vector<IndexedItem> before{task("a.md", 1, "old"), task("a.md", 2, "stays")};
    // The text of line 1 changed: the same row.
    EXPECT_TRUE(ListQueries::newRows({task("a.md", 1, "edited"), task("a.md", 2, "stays")}, before)
                    .isEmpty());
    // "old" moved to line 3 and a new row took line 1.
    const auto added = ListQueries::newRows(
        {task("a.md", 1, "added"), task("a.md", 2, "stays"), task("a.md", 3, "old")}, before);
    EXPECT_EQ(added, (QSet<TaskListKey>{TaskList::key(task("a.md", 1, "added"))}));
}

TEST(TasksQueries, PlacesAndMovesOfHeldRows)
{
    TaskList held;
    held.focus = task("a.md", 0, "lead");
    held.p0 = {task("a.md", 5, "urgent", {"p0"})};
    held.groups = {
        group("web", {section("S", "a.md", {task("a.md", 0, "lead"), task("a.md", 5, "urgent")})})};
    // "lead" is both the focus and a row of "web"; the focus card wins.
    EXPECT_EQ(ListQueries::place({RootPath{"r", "a.md"}, "lead"}, held), QString("card"));

    TaskList now = held;
    now.p0.clear();
    now.groups[0].sections[0].rows.erase(now.groups[0].sections[0].rows.begin());
    TasksHold hold;
    hold.list = std::make_shared<const TaskList>(held);
    // "urgent" has lost its #p0 place but keeps its row in "web". "gone" is in neither list, so it
    // must give no move.
    hold.items = {{RootPath{"r", "a.md"}, "urgent"}, {RootPath{"r", "a.md"}, "gone"}};
    const auto moves = ListQueries::moves(hold, now);
    ASSERT_EQ(moves.rows.size(), 1u);
    EXPECT_EQ(moves.rows[0].text, "urgent");
    ASSERT_EQ(moves.card.size(), 1u);
}

TEST_F(QueryTest, ProgressCountsEachTaskOnce)
{
    TasksController& tasks = make();
    TaskList list;
    list.focus = task("a.md", 0, "lead");
    list.groups = {
        group("web",
              {section("S", "a.md",
                       {task("a.md", 0, "lead"),
                        task("a.md", 1, "done", {}, {}, ItemKind::todo, ItemStatus::done),
                        task("a.md", 2, "idea", {}, {}, ItemKind::idea, ItemStatus::done),
                        task("a.md", 3, "asleep", {"snooze"}), task("TESTING.md", 0, "a test")})})};
    // Done first, then the total: "lead" counts once though it is also the focus, and "done" makes
    // two. The idea, the snoozed task and the TESTING.md row stay out of both numbers.
    EXPECT_EQ(tasks.state().progress(list), (TasksController::Progress{1, 2}));
    EXPECT_EQ(tasks.state().progress(TaskList{}), (TasksController::Progress{0, 0}));
}

TEST_F(QueryTest, ProgressOfABuildIsCountedOnceAndAgainOnANewDay)
{
    TasksController& tasks = make();
    auto list = std::make_shared<TaskList>();
    list->groups = {
        group("web", {section("S", "a.md",
                              {task("a.md", 0, "open"),
                               task("a.md", 1, "wakes tomorrow", {"snooze/2025-03-11"})})})};
    // Shares the object with the list above, so the row added below is visible through this
    // pointer too; an unchanged count can then only come from the kept result.
    const TasksController::SharedList shared = list;
    EXPECT_EQ(tasks.shownState().progress(shared), (TasksController::Progress{0, 1}));
    // The build is not walked again: a change made behind its back is not seen the same day.
    list->groups[0].sections[0].rows.emplace_back(task("a.md", 2, "added"));
    EXPECT_EQ(tasks.shownState().progress(shared), (TasksController::Progress{0, 1}));
    // The next day the snoozed task counts.
    clock.advance(24 * 3600);
    // The recount walks the whole list, so it takes in the row added the day before as well:
    // "open", "wakes tomorrow" and "added".
    EXPECT_EQ(tasks.shownState().progress(shared), (TasksController::Progress{0, 3}));
    EXPECT_EQ(tasks.shownState().progress(TasksController::SharedList()),
              (TasksController::Progress{0, 0}));
}

TEST_F(QueryTest, AsideTitlesForFocusThroughAHeading)
{
    TasksController& tasks = make();
    EXPECT_EQ(tasks.snoozes().asideTitle(task("a.md", 0, "under", {}, {"focus"})),
              QString("Snooze"));
    EXPECT_EQ(tasks.snoozes().asideTitle(task("a.md", 0, "under", {"snooze"}, {"focus"})),
              QString("Unsnooze"));
    // A task with a #focus of its own gets no title; the tag must come from the heading.
    EXPECT_EQ(tasks.snoozes().asideTitle(task("a.md", 0, "own", {"focus"})), std::nullopt);
    EXPECT_EQ(tasks.snoozes().asideTitle(task("a.md", 0, "plain")), std::nullopt);
}

TEST(TasksQueries, PageLinksEverywhereButTheProjectsOwnPage)
{
    const RootPath web{"r", "web"};
    EXPECT_EQ(ListQueries::pageLink(web, TaskList::Scope::all()), web);
    EXPECT_EQ(ListQueries::pageLink(web, TaskList::Scope::of(web)), std::nullopt);
    EXPECT_EQ(ListQueries::pageLink(std::nullopt, TaskList::Scope::all()), std::nullopt);
}

TEST(TasksQueries, TheHomeOfAP0RowIsItsOwnGroup)
{
    TaskList list;
    const IndexedItem urgent = task("a.md", 1, "urgent", {"p0"});
    list.p0 = {urgent};
    list.groups = {group("web", {section("S", "a.md", {urgent})})};
    const TaskList::Group p0 = TaskList::p0Group();
    EXPECT_EQ(ListQueries::home(urgent, p0, list).id(), "r/web");
    // No group holds "alone", so the group passed in is the answer.
    EXPECT_EQ(ListQueries::home(task("b.md", 0, "alone"), p0, list).id(), p0.id());
}

TEST(TasksQueries, TheChangelogVersionIsLookedForUpToTheRoot)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("a/b");
    QFile changelog(root.filePath("CHANGELOG.md"));
    ASSERT_TRUE(changelog.open(QIODevice::WriteOnly));
    changelog.write("# Changelog\n\n## 1.4.0\n\n- Added things\n");
    // Closing flushes QFile's buffer, so the lookup below reads the full text.
    changelog.close();
    EXPECT_EQ(TasksFiles::changelogVersion(root.filePath("a/b"), root.path()), QString("1.4.0"));
    // Without a root the same folder gives no version, though the changelog still lies above it.
    EXPECT_EQ(TasksFiles::changelogVersion(root.filePath("a/b"), std::nullopt), std::nullopt);
}

TEST_F(QueryTest, CopiesAGroupsOpenItemsUnderTheMarker)
{
    TasksController& tasks = make();
    const std::vector<IndexedItem> items{
        task("TODO.md", 0, "- [ ] a", {}, {}),
        task("TODO.md", 1, "- [x] b", {}, {}, ItemKind::todo, ItemStatus::done),
        task("TODO.md", 2, "- [ ] c")};
    tasks.copy("Build", items, RootPath{"r", "Web"});
    tasks.copy("Only done #focus", {items[1]}, std::nullopt);
    ASSERT_EQ(copied.size(), 2);
    // The done "b" is dropped and the open checkboxes become plain bullets.
    EXPECT_EQ(copied[0], QString::fromUtf8("\u2423\u2318 Copy \u00b7 in Web\nBuild\n\n- a\n- c"));
    // With no open item only the title is left, without its #focus tag, and with no project the
    // first line names no place.
    EXPECT_EQ(copied[1], QString::fromUtf8("\u2423\u2318 Copy\nOnly done"));
}

}  // namespace
