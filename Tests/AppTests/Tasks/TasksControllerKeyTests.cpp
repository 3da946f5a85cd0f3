/*
 * Checks how key presses move a selection through a task list and what they do to the selected
 * row. The list is passed in with each call, while the selection is stored and matched against
 * that list, so it can outlive the row it was made on. Calling action tells what a key would do,
 * and press carries it out. Selection works without a library, but a write needs startLibrary to
 * have run; some tests leave it out on purpose to get a refusal.
 */
#include "ControllerFixture.h"
#include "TaskFixture.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Kind = TasksSelection::ListAction::Kind;

// Five rows in two groups: "web" (a, b, c) and "api" (d, e).
TaskList fiveRows(const std::vector<QString>& web = {"a", "b", "c"})
{
    std::vector<IndexedItem> rows;
    // Line numbers come from the position in the vector, so dropping names from the end keeps the
    // lines of the rows before them.
    for (size_t i = 0; i < web.size(); ++i)
        rows.push_back(task("web/TODO.md", qsizetype(i), web[i]));
    TaskList list;
    list.groups = {
        group("web", {section("S", "web/TODO.md", rows)}),
        group("api", {section("S", "api/TODO.md",
                              {task("api/TODO.md", 0, "d"), task("api/TODO.md", 1, "e")})})};
    return list;
}

class KeysTest : public ControllerTest {
protected:
    // Gives the text of the row that the stored selection resolves to in this list, or nothing if
    // there is none. The list may differ from the one the keys were pressed on, which is how the
    // tests see the selection fall back.
    std::optional<QString> selectedText(const TaskList& list)
    {
        const auto rows = ListQueries::keyRows(list);
        const auto found = controller->selecting().selectedRow(rows);
        if (!found) return std::nullopt;
        return found->item->item.text;
    }
};

// With nothing selected, down starts at the first row and up at the last. At either end the key
// still counts as handled but the selection stays, while an empty list leaves the key unhandled.
TEST_F(KeysTest, ArrowsWalkTheRowsAndStopAtTheEnds)
{
    TasksController& tasks = make();
    const TaskList list = fiveRows();
    EXPECT_FALSE(tasks.selecting().press(ListKey::down, TaskList{}));
    EXPECT_TRUE(tasks.selecting().press(ListKey::up, list));
    EXPECT_EQ(selectedText(list), QString("e"));
    EXPECT_TRUE(tasks.selecting().press(ListKey::down, list));
    EXPECT_EQ(selectedText(list), QString("e"));
    // The assert also checks that there was a selection to clear. The next down then starts from
    // the top.
    ASSERT_TRUE(tasks.selecting().clearSelection());
    EXPECT_TRUE(tasks.selecting().press(ListKey::down, list));
    EXPECT_TRUE(tasks.selecting().press(ListKey::up, list));
    EXPECT_EQ(selectedText(list), QString("a"));
    // Starting from "a", three presses go through "b" and "c" to "d", crossing into the second
    // group, where the line count starts at 0 again.
    EXPECT_TRUE(tasks.selecting().press(ListKey::down, list));
    EXPECT_TRUE(tasks.selecting().press(ListKey::down, list));
    EXPECT_TRUE(tasks.selecting().press(ListKey::down, list));
    EXPECT_EQ(tasks.selecting().selection(list),
              (TasksRow{"r/api", RootPath{"r", "api/TODO.md"}, 0}));
}

// When the selected row is missing from a new list, its old position decides: the row now in that
// position is taken, or the last row if the list has become too short.
TEST_F(KeysTest, TheSelectionFallsOnTheRowThatTookItsPlace)
{
    TasksController& tasks = make();
    const TaskList before = fiveRows();
    for (int i = 0; i < 3; ++i) tasks.selecting().press(ListKey::down, before);
    ASSERT_EQ(selectedText(before), QString("c"));
    // "c" was at index 2. Without it the rows are a, b, d, e, so index 2 is "d".
    EXPECT_EQ(selectedText(fiveRows({"a", "b"})), QString("d"));  // c left: the third row now
    // Looking at the shorter list did not change the stored row, so up moves from "c" to "b".
    // Three downs then reach "e" at index 4.
    tasks.selecting().press(ListKey::up, before);
    tasks.selecting().press(ListKey::down, before);
    tasks.selecting().press(ListKey::down, before);
    tasks.selecting().press(ListKey::down, before);
    ASSERT_EQ(selectedText(before), QString("e"));
    TaskList shorter = fiveRows();
    // Four rows are left, so index 4 is past the end and the last one, "d" at index 3, is taken.
    shorter.groups[1].sections[0].rows.pop_back();
    EXPECT_EQ(selectedText(shorter), QString("d"));    // the last row left: the new last row
    EXPECT_EQ(tasks.selecting().selected()->line, 1);  // the stored row itself stays
}

// A row is identified by its group as well as its file and line. Without the group, both rows for
// "a" would look the same and down could not tell which one it is leaving.
TEST_F(KeysTest, OneTaskInTwoGroupsIsTwoRows)
{
    TasksController& tasks = make();
    TaskList list = fiveRows();
    // The P0 rows come before the groups, so the first down lands here and the second on the same
    // task under "web".
    list.p0 = {task("web/TODO.md", 0, "a", {"p0"})};
    tasks.selecting().press(ListKey::down, list);
    EXPECT_EQ(tasks.selecting().selection(list)->group, TaskList::p0GroupID());
    tasks.selecting().press(ListKey::down, list);
    EXPECT_EQ(tasks.selecting().selection(list)->group, "r/web");
    EXPECT_EQ(tasks.selecting().selection(list)->line, 0);
}

// Pressing the digit of the priority a row already has gives no priority, and another digit sets
// that one. An own priority hides the inherited one in this comparison.
TEST_F(KeysTest, ADigitSetsOrRemovesTheRowsPriority)
{
    TasksController& tasks = make();
    TaskList list;
    list.groups = {group("web", {section("S", "TODO.md",
                                         {task("TODO.md", 0, "own", {"p2"}),
                                          task("TODO.md", 1, "inherited", {}, {"p2"}),
                                          task("TODO.md", 2, "own wins", {"p1"}, {"p2"})})})};
    tasks.selecting().press(ListKey::down, list);
    struct Expect {
        ListKey key;
        std::optional<Priority> priority;
    };
    for (const Expect& e : {Expect{ListKey::p2, std::nullopt}, Expect{ListKey::p1, Priority::p1}}) {
        const auto action = tasks.selecting().action(e.key, list);
        EXPECT_EQ(action.kind, Kind::setPriority);
        EXPECT_EQ(action.priority, e.priority);
    }
    tasks.selecting().press(ListKey::down, list);
    // This row has P2 only by inheritance, and the key for P2 still gives no priority to set.
    EXPECT_EQ(tasks.selecting().action(ListKey::p2, list).priority, std::nullopt);
    EXPECT_EQ(tasks.selecting().action(ListKey::p0, list).priority, Priority::p0);
    tasks.selecting().press(ListKey::down, list);
    // The own P1 counts here and not the inherited P2, so P2 is a real change and is set.
    EXPECT_EQ(tasks.selecting().action(ListKey::p2, list).priority, Priority::p2);

    // Started only now, since asking for actions needs no library but the write below does.
    startLibrary();
    EXPECT_TRUE(tasks.selecting().press(ListKey::p1, list));
    settle([this] { return performed().contains("Set Priority"); });
}

// The focus key depends on where the focus comes from: a row's own focus is removed, a focus from
// the heading turns into a snooze toggle, a plain task gets the focus, and an idea gets nothing.
TEST_F(KeysTest, TheFocusKeyFollowsTheRowsFocus)
{
    TasksController& tasks = make();
    struct Row {
        const char* name;
        IndexedItem item;
        Kind expected;
    };
    const IndexedItem current = task("TODO.md", 9, "the focus", {"focus"});
    const std::vector<Row> rows{
        {"an idea", task("TODO.md", 0, "idea", {}, {}, ItemKind::idea), Kind::none},
        {"focused by its heading", task("TODO.md", 1, "aside", {}, {"focus"}), Kind::toggleSnooze},
        {"its own focus", task("TODO.md", 2, "own", {"focus"}), Kind::unfocus},
        {"a plain task", task("TODO.md", 3, "plain"), Kind::focus},
    };
    for (const Row& row : rows) {
        TaskList list;
        list.groups = {group("web", {section("S", "TODO.md", {row.item})})};
        list.groups[0].focus = current;
        // Each list has a single row, so from no selection one down lands on it, whatever the last
        // round left behind.
        tasks.selecting().clearSelection();
        tasks.selecting().press(ListKey::down, list);
        const auto action = tasks.selecting().action(ListKey::focus, list);
        EXPECT_EQ(action.kind, row.expected) << row.name;
        if (row.expected == Kind::focus) {
            // When another item already holds the group's focus, the action names it, so the new
            // focus can be placed relative to it.
            EXPECT_EQ(action.behind, current) << row.name;
        }
    }
}

// A row that is snoozed only by its heading cannot be toggled with the key, and the press reports
// itself as unhandled. A row with its own tag can.
TEST_F(KeysTest, TheSnoozeKeyNeedsATitle)
{
    TasksController& tasks = make();
    TaskList list;
    list.groups = {group("web", {section("S", "TODO.md",
                                         {task("TODO.md", 0, "under", {}, {"snooze"}),
                                          task("TODO.md", 1, "own", {"snooze"})})})};
    tasks.selecting().press(ListKey::down, list);
    EXPECT_FALSE(tasks.selecting().press(ListKey::snooze, list));
    tasks.selecting().press(ListKey::down, list);
    EXPECT_EQ(tasks.selecting().action(ListKey::snooze, list).kind, Kind::toggleSnooze);
    EXPECT_EQ(tasks.snoozes().snoozeTitle(list.groups[0].sections[0].rows[1]), QString("Unsnooze"));
    EXPECT_EQ(tasks.snoozes().snoozeTitle(task("x", 0, "awake")), QString("Snooze"));
}

// While a group is picking its focus, return on an open task makes it the focus and ends the
// picking. On a done task it opens the file and picking goes on.
TEST_F(KeysTest, ReturnWhilePickingFocusesAnOpenRowAndOpensADoneOne)
{
    TasksController& tasks = make();
    TaskList list;
    list.groups = {
        group("web", {section("S", "TODO.md",
                              {task("TODO.md", 4, "done", {}, {}, ItemKind::todo, ItemStatus::done),
                               task("TODO.md", 5, "open")})})};
    tasks.focusQueue().setPicking(QString("today"));
    tasks.selecting().press(ListKey::down, list);
    EXPECT_TRUE(tasks.selecting().press(ListKey::open, list));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (RootPath{"r", "TODO.md"}));
    EXPECT_EQ(opened[0].second, 5);  // counted from 1 for the editor
    EXPECT_EQ(tasks.focusQueue().picking(), QString("today"));

    // Focusing is a write, so the library has to run before the second half. Opening the done row
    // above did not need it.
    startLibrary();
    tasks.selecting().press(ListKey::down, list);
    EXPECT_TRUE(tasks.selecting().press(ListKey::open, list));
    EXPECT_EQ(tasks.focusQueue().picking(), std::nullopt);
    // The picking is over and today's prompt is answered as soon as the key is pressed, before the
    // write is awaited. The count of opened files stays at 1, so the open row was focused and not
    // opened.
    EXPECT_FALSE(
        tasks.focusQueue().prompts().asks("today", FocusPrompts::day(clock.now(), Calendar())));
    settle([this] { return performed().contains("Focus"); });
    EXPECT_EQ(opened.size(), 1u);
}

// Keys that act on a row are unhandled while nothing is selected.
TEST_F(KeysTest, RowKeysNeedASelectionAndSpaceFinishesTheSelectedRow)
{
    TasksController& tasks = make();
    const TaskList list = fiveRows();
    for (ListKey key :
         {ListKey::p1, ListKey::complete, ListKey::focus, ListKey::snooze, ListKey::open})
        EXPECT_FALSE(tasks.selecting().press(key, list));
    tasks.selecting().press(ListKey::down, list);
    EXPECT_EQ(tasks.selecting().action(ListKey::complete, list).kind, Kind::finish);
    EXPECT_EQ(tasks.selecting().action(ListKey::peekBack, list).step, -1);
    // Space finishes the selected row: it is held in place while its write goes out.
    EXPECT_TRUE(tasks.selecting().press(ListKey::complete, list));
    EXPECT_EQ(tasks.completion().holds(), 1);
    // The library is not running, so the write behind the held row comes back as a refusal.
    settle([&] { return tasks.writer().refusal().has_value(); });
}

// A failed save is tied to the row the key was pressed on. The message says what happened to the
// user's change, and the reason comes separately as the detail.
TEST_F(KeysTest, AWriteRefusedShowsItsTextUnderTheRow)
{
    TasksController& tasks = make();  // the library was never started: no index
    const TaskList list = fiveRows();
    tasks.selecting().press(ListKey::down, list);
    tasks.selecting().press(ListKey::p3, list);
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_EQ(tasks.writer().refusal()->key, TaskList::key(list.groups[0].sections[0].rows[0]));
    EXPECT_EQ(tasks.writer().refusal()->text.message, "Couldn't save. Nothing was changed.");
    EXPECT_EQ(tasks.writer().refusal()->text.detail, QString("The index isn't open."));
}

TEST_F(KeysTest, SnoozingWritesAndAnUnsnoozeLeavesItsNote)
{
    startLibrary();
    TasksController& tasks = make();
    tasks.snoozes().toggleSnooze(task("TODO.md", 0, "awake"));
    settle([this] { return performed().contains("Snooze"); });
    // Checked after the snooze was written, so the missing note is not just a matter of timing.
    // Only an unsnooze leaves one.
    EXPECT_FALSE(tasks.snoozes().unsnoozed());
    tasks.snoozes().toggleSnooze(task("TODO.md", 1, "asleep", {"snooze"}));
    settle([&] { return tasks.snoozes().unsnoozed().has_value(); });
    EXPECT_EQ(tasks.snoozes().unsnoozed(), (TasksSnoozes::Unsnoozed{"asleep", 1}));
    EXPECT_EQ(performed(), (QStringList{"Snooze", "Unsnooze"}));
}

// Going to a row changes the scope to its project by name and selects the row in that project's
// group. A project that the library does not know changes no scope.
TEST_F(KeysTest, GoingToARowShowsItsProjectAndSelectsIt)
{
    ProjectInfo web;
    web.ref = RootPath{"r", "web"};
    web.project.name = "Web";
    web.project.path = "web";
    projects = {web};
    startLibrary();
    TasksController& tasks = make();
    // The project is looked up in the snapshot, so the test waits until there is one.
    settle([this] { return library->snapshot() != nullptr; });
    const IndexedItem item = task("web/TODO.md", 7, "a");
    tasks.selecting().goTo(item, RootPath{"r", "elsewhere"});
    EXPECT_TRUE(scopes.isEmpty());
    tasks.selecting().goTo(item, web.ref);
    ASSERT_EQ(scopes, QStringList{"Web"});
    // The group is the project's root and path, "r" and "web", joined as "r/web".
    EXPECT_EQ(tasks.selecting().selected(), (TasksRow{"r/web", RootPath{"r", "web/TODO.md"}, 7}));
}

// Each step reports whether it had something to end, so a caller can try them in turn and stop at
// the first that did.
TEST_F(KeysTest, EscapeStepsAreAnsweredOneAtATime)
{
    TasksController& tasks = make();
    EXPECT_FALSE(tasks.focusQueue().cancelFocus());
    EXPECT_FALSE(tasks.focusQueue().cancelTickAll());
    EXPECT_FALSE(tasks.focusQueue().endPeek());
    EXPECT_FALSE(tasks.focusQueue().closeCard());
    tasks.focusQueue().toggleCard();
    // An open card is not enough: closeCard also needs to have been told that the card is shown.
    // The refused call leaves the card open, so the same call works after cardShown.
    EXPECT_FALSE(tasks.focusQueue().closeCard());  // no card on screen
    tasks.focusQueue().cardShown(true);
    EXPECT_TRUE(tasks.focusQueue().closeCard());
    EXPECT_FALSE(tasks.focusQueue().cardOpen());
}

}  // namespace
