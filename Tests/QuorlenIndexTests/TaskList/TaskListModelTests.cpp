/*
 * Checks the value types a TaskList is made of, with sections, groups and keys put together by
 * hand and no snapshot or build behind them. Ids and keys are compared as exact values, since they
 * are what identifies a section or a row from one list to another. A section keeps its rarer parts
 * in a side record, reached for writing through extras() or set() and read through accessors that
 * also work without one. Several cases turn on an empty value and a missing one being treated
 * alike, or being kept apart.
 */
#include "TaskList/TaskList.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;

namespace {

// Sections start out in r1/b.md, and rows meant to belong to them have to name that file too:
// phase() finds nothing for a row of c.md.
TaskList::Section section(const QString& title, std::optional<IndexedItem> heading = {})
{
    TaskList::Section made;
    made.title = title;
    made.file = {"r1", "b.md"};
    made.heading = std::move(heading);
    return made;
}

}  // namespace

TEST(TaskListModel, SectionAndGroupIds)
{
    TaskList::Section plan = section("Anything");
    plan.file = {"r1", "a/PLAN.md"};
    // Having phases is what makes this a plan section, even with an empty list; its id then comes
    // from the file and ignores the title.
    plan.extras().phases = std::vector<Plan::Phase>{};
    EXPECT_EQ(plan.id(), "plan#r1/a/PLAN.md");
    TaskList::Section tagged = section("Tagged #x");
    tagged.showsSources = true;
    EXPECT_EQ(tagged.id(), "tagged#Tagged #x");
    EXPECT_EQ(section("Inbox").id(), "r1/b.md#-1#Inbox");
    EXPECT_EQ(section("Inbox", task("r1", "b.md", 7, "# Inbox")).id(), "r1/b.md#7#Inbox");

    // The id uses the most specific owner set: the title alone gives other/errands, a folder
    // replaces it, and a project replaces the folder even while that is still set. A block adds
    // its part after a #.
    TaskList::Group group;
    group.title = "errands";
    group.block = "x";
    EXPECT_EQ(group.id(), "other/errands#x");
    group.folder = RootPath{"r2", ""};
    EXPECT_EQ(group.id(), "r2/#x");
    group.project = RootPath{"r1", "app"};
    group.block.reset();
    EXPECT_EQ(group.id(), "r1/app");
    EXPECT_EQ(TaskList::p0Group().id(), TaskList::p0GroupID());
    EXPECT_EQ(TaskList::p0GroupID().size(), 9);
}

TEST(TaskListModel, DoneSectionsAndPhases)
{
    // A section without rows is not done, so having nothing open is not enough; the last case
    // shows that a heading is needed as well.
    EXPECT_FALSE(section("A", task("r1", "b.md", 1, "# A")).isDone());
    TaskList::Section withRows = section("A", task("r1", "b.md", 1, "# A"));
    withRows.rows = {done(task("r1", "b.md", 2, "one"))};
    EXPECT_TRUE(withRows.isDone());
    withRows.heading.reset();
    EXPECT_FALSE(withRows.isDone());

    TaskList::Section plan = section("Plan");
    plan.extras().phases = std::vector<Plan::Phase>{{"One", 3, 0, 1}, {"Two", 9, 0, 1}};
    EXPECT_EQ(plan.phase(task("r1", "b.md", 9, "x")), 1);
    EXPECT_EQ(plan.phase(task("r1", "b.md", 5, "x")), 0);
    EXPECT_EQ(plan.phase(task("r1", "b.md", 2, "x")), std::nullopt);
    EXPECT_EQ(plan.phase(task("r1", "c.md", 9, "x")), std::nullopt);
    EXPECT_EQ(section("Other").phase(task("r1", "b.md", 9, "x")), std::nullopt);
}

TEST(TaskListModel, SectionSideRecord)
{
    TaskList::Section plain = section("S");
    // Setting an empty value on a section without a side record must not create one.
    plain.set(&TaskList::Section::Extras::block, std::optional<SectionFocus::Heading>());
    plain.set(&TaskList::Section::Extras::folded, std::vector<TaskList::SharedItem>());
    EXPECT_FALSE(plain.hasExtras());
    EXPECT_TRUE(plain.folded().empty());

    // One whose side record was emptied again is the same section as one without.
    TaskList::Section emptied = section("S");
    emptied.set(&TaskList::Section::Extras::heldFinished,
                std::vector<TaskList::SharedItem>{done(task("r1", "b.md", 1, "a"))});
    EXPECT_NE(emptied, plain);
    emptied.extras().heldFinished.clear();
    EXPECT_EQ(emptied, plain);

    // A copy holds a record of its own.
    TaskList::Section copy = emptied;
    // If the record were shared, the tally would show up in both sections and they would still
    // compare equal.
    copy.extras().tally = TestTally{1, 0, 0};
    EXPECT_FALSE(emptied.tally());
    EXPECT_NE(copy, emptied);
}

TEST(TaskListModel, FinishedListsEachKeyOnce)
{
    const IndexedItem a = done(task("r1", "b.md", 1, "a"));
    const IndexedItem b = done(task("r1", "b.md", 2, "b"));
    TaskList::Section first = section("S");
    first.rows = {task("r1", "b.md", 0, "open"), a};
    first.extras().heldFinished = {b};
    TaskList::Group group;
    group.sections = {first};
    TaskList list;
    list.groups = {group};
    // Row a is listed here a second time, and the result keeps its first place: section rows come
    // first, then held rows, then the folded ones.
    list.foldedFinished = {a, done(task("r1", "c.md", 4, "c"))};
    QStringList texts;
    for (const IndexedItem& item : list.finished()) texts.append(item.item.anchor.text);
    EXPECT_EQ(texts, (QStringList{"a", "b", "c"}));
}

TEST(TaskListModel, SourceAndSectionTitle)
{
    const struct {
        const char* project;
        // The project is cut off at whole path parts, so "ap" leaves app/src/x.md as it is, while
        // a project equal to the whole path leaves nothing.
        const char* expected;
    } cases[] = {
        {"app", "src/x.md"}, {"ap", "app/src/x.md"}, {"", "app/src/x.md"}, {"app/src/x.md", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskList::source({"r1", "app/src/x.md"}, RootPath{"r1", c.project}), c.expected)
            << c.project;
    EXPECT_EQ(TaskList::source({"r1", "app/x.md"}, RootPath{"r2", "app"}), "app/x.md");
    EXPECT_EQ(TaskList::source({"r1", "app/x.md"}, std::nullopt), "app/x.md");

    IndexedItem bug = task("r1", "app/BUGS.md", 3, "crash");
    EXPECT_EQ(TaskList::sectionTitle(bug, std::nullopt), "BUGS.md");
    // A section called "open" names the file's ordinary list, so the file name stays the title;
    // "Later" replaces it, and a heading passed in outranks both.
    bug.item.section = "open";
    EXPECT_EQ(TaskList::sectionTitle(bug, std::nullopt), "BUGS.md");
    bug.item.section = "Later";
    EXPECT_EQ(TaskList::sectionTitle(bug, std::nullopt), "Later");
    IndexedItem heading = task("r1", "app/BUGS.md", 1, "Tagged");
    EXPECT_EQ(TaskList::sectionTitle(bug, heading), heading.item.displayText());
}

TEST(TaskListModel, KeysAndEndedBlocksAsJson)
{
    const TaskList::Key plain{{"r1", "a.md"}, "text", std::nullopt};
    const JsonValue json = plain.toJson();
    // A missing heading is left out of the JSON altogether, which lets reading tell it from a
    // heading that is there.
    EXPECT_FALSE(json.contains("heading"));
    EXPECT_EQ(TaskList::Key::fromJson(json), plain);
    const TaskList::Key headed = TaskList::sectionKey({"r1", "a.md"}, "Now");
    EXPECT_EQ(TaskList::Key::fromJson(headed.toJson()), headed);
    // File and project keys have the same form, so the path alone has to tell one from the other.
    EXPECT_EQ(TaskList::fileKey({"r1", "a.md"}), TaskList::projectKey({"r1", "a.md"}));

    const TaskList::EndedBlock block{headed, "r1/", {"r1", "a.md"}, 4, {"T1", "T2"}};
    EXPECT_EQ(TaskList::EndedBlock::fromJson(block.toJson()), block);
    // Works on a copy of the object. A record without its failed list is refused rather than read
    // as one with no failures.
    JsonValue::Object lacking = *block.toJson().object();
    lacking.erase("failed");
    EXPECT_FALSE(TaskList::EndedBlock::fromJson(lacking).has_value());

    EXPECT_EQ(TaskList::promptIDOf(TaskList::Scope::today()), "today");
    EXPECT_EQ(TaskList::promptIDOf(TaskList::Scope::all()), "all");
    EXPECT_EQ(TaskList::promptIDOf(TaskList::Scope::of({"r1", "app"})), "r1/app");
    EXPECT_NE(TaskList::Scope::of({"r1", "a"}), TaskList::Scope::of({"r1", "b"}));
    EXPECT_EQ(qHash(TaskList::Scope::all()), qHash(TaskList::Scope::all()));
}
