/*
 * Checks the focus blocks that stand for several items at once: open #p0 tasks, failed tests of a
 * file, a kept file and a focused heading. The tests fill an IndexSnapshot, ask TaskList for the
 * block it yields, then ask which block ends when one item is finished or a test changes state.
 * That question is put while the snapshot still holds the item as open, so the item being changed
 * has to be left out of what remains.
 */
#include "TaskList/TaskList.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;
using quorlen::support::FixedClock;

namespace {

const FixedClock fixed(noon());
const Calendar utc;

// Reads the anchor text, so markup and tags stay in the result, as in "first **now** #p0".
QStringList texts(const std::vector<IndexedItem>& items)
{
    QStringList result;
    for (const IndexedItem& item : items) result.append(item.item.anchor.text);
    return result;
}

IndexedItem test(const QString& path, qsizetype line, const QString& text, bool passed = false)
{
    IndexedItem item = task("r1", path, line, text);
    return passed ? done(item) : item;
}

KeptFocus keptP0s()
{
    KeptFocus kept;
    kept.p0s = true;
    return kept;
}

}  // namespace

TEST(TaskListP0s, OpenP0Tasks)
{
    // The idea and the heading both carry #p0 and start as ordinary tasks, so only the changed
    // kind or source can rule them out.
    IndexedItem idea = task("r1", "a.md", 4, "idea #p0");
    idea.item.kind = ItemKind::idea;
    IndexedItem heading = task("r1", "a.md", 5, "heading #p0");
    heading.item.source = ItemSource::taggedHeading();
    // An item's own priority beats the inherited one: #p2 on the line hides the #p0 handed down to
    // it. Without a priority of its own, the line takes the inherited #p0.
    const struct {
        IndexedItem item;
        bool open;
    } cases[] = {
        {task("r1", "a.md", 1, "own #p0"), true},
        {task("r1", "a.md", 2, "inherited", "#p0"), true},
        {task("r1", "a.md", 3, "own p2 hides #p2", "#p0"), false},
        {done(task("r1", "a.md", 3, "done #p0")), false},
        {task("r1", "a.md", 3, "later #p0 #snooze/2026-04-01"), false},
        {test("TESTS.md", 3, "T1 a test #p0"), false},
        {idea, false},
        {heading, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskList::isOpenP0(c.item.item, fixed, utc), c.open)
            << c.item.item.anchor.text.toStdString();
}

TEST(TaskListP0s, BlockItemTasksAndEnding)
{
    IndexSnapshot snapshot;
    EXPECT_EQ(TaskList::p0sFocus(snapshot, fixed, utc), std::nullopt);

    IndexedItem finished = done(task("r1", "b.md", 9, "shipped #p0"));
    finished.doneSince = noon(9);
    // Has the same done time as the shipped task, so doneBeforeFirstRead is what keeps it out of
    // p0Tasks below.
    IndexedItem old = done(task("r1", "b.md", 8, "old #p0"));
    old.doneSince = noon(9);
    old.doneBeforeFirstRead = true;
    const IndexedItem second = inProject(task("r2", "a.md", 1, "second #p0"), "");
    const IndexedItem first = task("r1", "b.md", 3, "first **now** #p0");
    // Passed with the r2 item ahead of the r1 items; the results below still come out with r1
    // first and by line within b.md.
    snapshot.setItems({second, finished, old, first});

    const std::optional<IndexedItem> block = TaskList::p0sFocus(snapshot, fixed, utc);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(TaskList::key(*block), TaskList::p0Key());
    EXPECT_EQ(block->fileFocus->title, "2 #p0 tasks");
    EXPECT_EQ(block->fileFocus->open, 2);
    EXPECT_EQ(block->fileFocus->next, first.item.displayText());
    EXPECT_EQ(block->fileFocus->nextLine, 4);
    EXPECT_EQ(block->fileFocus->nextFile, (RootPath{"r1", "b.md"}));
    EXPECT_TRUE(block->fileFocus->p0s);
    EXPECT_EQ(texts(TaskList::p0s(snapshot, fixed, utc)),
              (QStringList{"first **now** #p0", "second #p0"}));
    // Unlike p0s, this also lists tasks finished since the given time. The limit is inclusive: the
    // shipped task was done at exactly noon(9).
    EXPECT_EQ(texts(TaskList::p0Tasks(snapshot, noon(9), fixed, utc)),
              (QStringList{"first **now** #p0", "shipped #p0", "second #p0"}));

    // Only the last open #p0 task ends the kept block.
    EXPECT_EQ(TaskList::endingP0s(first, keptP0s(), snapshot, fixed, utc), std::nullopt);
    // With the r2 task gone, the first task is the last open one, but its block ends only if it
    // was kept.
    snapshot.setItems({first, finished});
    EXPECT_EQ(TaskList::endingP0s(first, KeptFocus(), snapshot, fixed, utc), std::nullopt);
    const auto ended = TaskList::endingP0s(first, keptP0s(), snapshot, fixed, utc);
    EXPECT_EQ(ended, (TaskList::EndedBlock{TaskList::p0Key(), "r1/", {"r1", "b.md"}, 3, {}}));
    // The same task is now also the last open one in a focus file, and the #p0 block is still the
    // one reported.
    snapshot.setItems({first});
    snapshot.setFocusFiles({{RootPath{"r1", "b.md"}, 1}});
    EXPECT_EQ(TaskList::ending(first, std::nullopt, keptP0s(), snapshot, fixed, utc), ended);
}

TEST(TaskListFailedTests, FocusItemCountsTheBlock)
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/data/work", "Work")});
    snapshot.setItems(
        {test("app/TESTS.md", 7, "T3 export #fail"), test("app/TESTS.md", 2, "T1 login", true),
         test("app/TESTS.md", 4, "T2 logout", true), test("app/TESTS.md", 9, "T4 other #fail"),
         task("r1", "app/TESTS.md", 1, "not a test")});

    const RootPath file{"r1", "app/TESTS.md"};
    EXPECT_EQ(TaskList::failedTests(file, snapshot), (QStringList{"T3", "T4"}));
    // The title counts the kept set and open counts what has not passed: T1 and T2 have, leaving
    // T3, so 3 and 1. T4 fails too but is outside the set, so it adds to neither.
    const auto focus = TaskList::testsFocus({file, {"T1", "T2", "T3"}}, snapshot);
    ASSERT_TRUE(focus.has_value());
    EXPECT_EQ(TaskList::key(*focus), TaskList::testsKey(file));
    EXPECT_EQ(focus->item.line, 7);
    EXPECT_EQ(focus->fileFocus->title, "3 failed tests");
    EXPECT_EQ(focus->fileFocus->open, 1);
    EXPECT_EQ(focus->fileFocus->nextLine, 8);
    EXPECT_EQ(focus->fileFocus->place, "Work");
    EXPECT_EQ(focus->fileFocus->source, "app/TESTS.md");
    EXPECT_EQ(focus->fileFocus->tests, QStringList{"T3"});
    // No block is left when the kept tests have all passed, nor when the file holds none of them.
    EXPECT_EQ(TaskList::testsFocus({file, {"T1", "T2"}}, snapshot), std::nullopt);
    EXPECT_EQ(TaskList::testsFocus({file, {"T9"}}, snapshot), std::nullopt);
}

TEST(TaskListEnding, FailedTestsFileAndSectionBlocks)
{
    const RootPath tests{"r1", "TESTS.md"};
    const IndexedItem failing = test("TESTS.md", 3, "T1 login #fail");
    const IndexedItem open = test("TESTS.md", 5, "T2 logout");
    IndexSnapshot snapshot;
    snapshot.setItems({test("TESTS.md", 1, "T0 start", true), failing, open});
    KeptFocus kept;
    kept.tests = {{tests, {"T0", "T2"}}};

    // Passing the last open test of the kept set ends the failed-tests block.
    EXPECT_EQ(TaskList::ending(open, TestState::pass, kept, snapshot, fixed, utc),
              (TaskList::EndedBlock{TaskList::testsKey(tests), "r1/", tests, 5, {}}));
    // A test set back to not run is still open, so the kept set is not finished.
    EXPECT_EQ(TaskList::ending(open, TestState::notRun, kept, snapshot, fixed, utc), std::nullopt);
    // T1 would pass, but T2 is in the set and still open.
    kept.tests = {{tests, {"T1", "T2"}}};
    EXPECT_EQ(TaskList::ending(failing, TestState::pass, kept, snapshot, fixed, utc), std::nullopt);

    // Failing the last open test of a kept focus file ends the file block (no focus line: 0).
    kept.files = {tests};
    // T1 already failed and does not hold the file open, so failing T2 leaves nothing to run. Both
    // names go along as the file's failures.
    EXPECT_EQ(TaskList::ending(open, TestState::fail, kept, snapshot, fixed, utc),
              (TaskList::EndedBlock{TaskList::fileKey(tests), "r1/", tests, 0, {"T1", "T2"}}));

    // Nested focused headings: the first that holds no other open task ends; a task on a
    // heading's end line does not keep it open.
    const RootPath notes{"r1", "notes.md"};
    // Task a lies under Outer and Plain, task b under Outer and Inner.
    const IndexedItem a = inProject(task("r1", "notes.md", 3, "a"), "");
    const IndexedItem b = inProject(task("r1", "notes.md", 6, "b"), "");
    snapshot.setHeadings(
        {{notes,
          {{1, 1, "Outer", true, 10}, {2, 2, "Plain", false, 5}, {4, 2, "Inner", true, 8}}}});
    snapshot.setItems({b, inProject(task("r1", "notes.md", 10, "on the end line"), "")});
    EXPECT_EQ(TaskList::ending(b, std::nullopt, KeptFocus(), snapshot, fixed, utc),
              (TaskList::EndedBlock{TaskList::sectionKey(notes, "Outer"), "r1/", notes, 1, {}}));
    snapshot.setItems({a, b});
    EXPECT_EQ(TaskList::ending(a, std::nullopt, KeptFocus(), snapshot, fixed, utc), std::nullopt);
    EXPECT_EQ(TaskList::ending(b, std::nullopt, KeptFocus(), snapshot, fixed, utc),
              (TaskList::EndedBlock{TaskList::sectionKey(notes, "Inner"), "r1/", notes, 4, {}}));
}
