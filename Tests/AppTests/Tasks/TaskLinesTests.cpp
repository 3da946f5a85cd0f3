/*
 * Checks how a TaskList is flattened into one run of lines, each with an identity and marks for
 * where sections and groups begin and end. Several tests start from fixture(), whose ten lines
 * have known places, so the numeric indexes in them hold only while its groups, rows and held
 * count stay as they are. Fold lines are then added to see where they land. Partial builds and
 * index lookups are checked against the full run, and two builds are compared line by line.
 */
#include "TaskRows/TaskLines.h"

#include "TaskFixture.h"

#include <QHash>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Case = TaskLines::Kind::Case;

// "web": a section with two rows and an empty section, one snoozed line and held rows;
// "api": one plan section with phases; "docs": no sections.
TaskList fixture()
{
    TaskList list;
    TaskList::Group web =
        group("web", {section("Build", "web/TODO.md",
                              {task("web/TODO.md", 2, "a"), task("web/TODO.md", 3, "b")}),
                      section("Later", "web/TODO.md", {})});
    web.snoozed.push_back(TaskList::Snoozed{});
    // Held rows have no lines of their own here; the count gives the group one closing "more"
    // line.
    web.held = 2;
    TaskList::Section plan = section("Plan", "api/PLAN.md", {task("api/PLAN.md", 4, "c")});
    // Phases that are set, even to an empty vector, make this a plan section: its row "c" gets no
    // line, so the section line itself ends both the section and the group.
    plan.extras().phases = std::vector<Plan::Phase>{};
    list.groups = {web, group("api", {plan}), group("docs", {})};
    return list;
}

// The parts of a line that depend on its place, without its identity, so that whole runs can be
// compared with one ==. The initializers are positional, so the order of the flags matters.
struct Marks {
    Case kind;
    bool isFirst, leadsGroup, endsSection, endsGroup;
    bool operator==(const Marks&) const = default;
};

std::vector<Marks> marks(const TaskLines& lines)
{
    std::vector<Marks> all;
    for (const auto& line : lines.lines())
        all.push_back(
            {line.kind.is, line.isFirst, line.leadsGroup, line.endsSection, line.endsGroup});
    return all;
}

TEST(TaskLines, FlattensGroupsWithTheirMarks)
{
    const TaskList list = fixture();
    const TaskLines lines(list);
    const std::vector<Marks> expected{
        {Case::header, true, true, false, false},   {Case::section, false, false, false, false},
        {Case::row, false, false, false, false},    {Case::row, false, false, true, false},
        {Case::section, false, false, true, false}, {Case::snoozed, false, false, false, false},
        {Case::more, false, false, false, true},    {Case::header, false, true, false, false},
        {Case::section, false, false, true, true},  {Case::header, false, true, false, true},
    };
    EXPECT_EQ(marks(lines), expected);
    const QString web = list.groups[0].id();
    EXPECT_EQ(lines.lines()[0].id, TaskLines::ID(TaskLines::Of::header(web)));
    // A row is identified by group, file and line number in the file, here 2, which only happens
    // to equal its index among the lines.
    EXPECT_EQ(lines.lines()[2].id,
              TaskLines::ID(TaskLines::Of::rowOf(TasksRow{web, RootPath{"r", "web/TODO.md"}, 2})));
    EXPECT_EQ(lines.lines()[4].id,
              TaskLines::ID(TaskLines::Of::sectionOf(web, list.groups[0].sections[1].id())));
    EXPECT_EQ(lines.lines()[6].id, TaskLines::ID(TaskLines::Of::more(web)));
}

TEST(TaskLines, PlacesFoldLinesAheadOfTheirGroupOrAtTheEnd)
{
    TaskList list = fixture();
    // Both folds name "api", whose header stood at 7: quiet takes 7, budget takes 8 and the header
    // moves to 9. The first fold then leads the group.
    list.firstQuietGroup = list.groups[1].id();
    list.firstFoldedGroup = list.groups[1].id();
    TaskLines lines(list);
    EXPECT_EQ(lines.lines()[7].kind.is, Case::quiet);
    EXPECT_EQ(lines.lines()[8].kind.is, Case::budget);
    EXPECT_EQ(lines.lines()[9].kind.is, Case::header);
    EXPECT_TRUE(lines.lines()[7].leadsGroup);

    // With no group named, the count and the folded names alone call for the folds, and they go
    // after the ten lines, at 10 and 11.
    list.firstQuietGroup.reset();
    list.firstFoldedGroup.reset();
    list.quietGroups = 2;
    list.foldedGroups = QStringList{"x"};
    lines = TaskLines(list);
    ASSERT_EQ(lines.lines().size(), 12u);
    EXPECT_EQ(lines.lines()[10].id, TaskLines::ID::quiet());
    EXPECT_EQ(lines.lines()[11].id, TaskLines::ID::budget());
    EXPECT_FALSE(lines.lines()[11].endsGroup);
}

TEST(TaskLines, AFoldNamingNoGroupGivesNoLine)
{
    TaskList list = fixture();
    list.quietGroups = 3;
    // A fold that names a group the list does not have is dropped, even with a count above zero;
    // it must not fall back to the end of the list as an unnamed one does.
    list.firstQuietGroup = "r/nowhere";
    list.foldedGroups = QStringList{"x"};
    list.firstFoldedGroup = "r/nowhere";
    const TaskLines lines(list);
    for (const auto& line : lines.lines()) {
        EXPECT_NE(line.kind.is, Case::quiet);
        EXPECT_NE(line.kind.is, Case::budget);
    }
}

TEST(TaskLines, AListStartingWithAFoldMarksItFirst)
{
    TaskList list;
    // With no groups at all the quiet fold is the only line, so it has to carry the marks that a
    // first header would.
    list.quietGroups = 1;
    const TaskLines lines(list);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_TRUE(lines.lines()[0].isFirst);
    EXPECT_TRUE(lines.lines()[0].leadsGroup);
    EXPECT_TRUE(TaskLines(TaskList{}).lines().empty());
}

TEST(TaskLines, ATaskInTwoGroupsHasTwoIdentities)
{
    // The same item in both groups gives header, section and row twice, with the rows at 2 and 5.
    // Their identities differ only because the group is part of them.
    const IndexedItem shared = task("TODO.md", 1, "shared");
    TaskList list;
    list.groups = {group("a", {section("S", "TODO.md", {shared})}),
                   group("b", {section("S", "TODO.md", {shared})})};
    const TaskLines lines(list);
    ASSERT_EQ(lines.lines().size(), 6u);
    ASSERT_EQ(lines.lines()[2].kind.is, Case::row);
    ASSERT_EQ(lines.lines()[5].kind.is, Case::row);
    EXPECT_FALSE(lines.lines()[2].id == lines.lines()[5].id);
    // Inserting an equal key replaces the entry, so six entries prove that all six identities
    // differ.
    QHash<TaskLines::ID, int> ids;
    for (const auto& line : lines.lines()) ids.insert(line.id, 0);
    EXPECT_EQ(ids.size(), 6);
}

TEST(TaskLinesID, EqualsByWhatItIsAndHashesAlike)
{
    const TaskLines::ID a(TaskLines::Of::sectionOf("g", "s"));
    const TaskLines::ID b(TaskLines::Of::sectionOf("g", "s"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // Equal identities must also hash alike under a seed other than the default, or a QHash could
    // miss them.
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    EXPECT_FALSE(TaskLines::ID::quiet() == TaskLines::ID::budget());
    EXPECT_FALSE(TaskLines::ID(TaskLines::Of::header("g")) ==
                 TaskLines::ID(TaskLines::Of::more("g")));
    EXPECT_FALSE(a == TaskLines::ID(TaskLines::Of::sectionOf("g", "t")));
}

}  // namespace

namespace {

// The fixture with both folds ahead of "api" and held rows everywhere: every kind of line.
TaskList allKinds()
{
    TaskList list = fixture();
    // The quiet fold goes ahead of "api" and the budget fold ahead of "docs", so the two are met
    // apart from each other.
    list.firstQuietGroup = list.groups[1].id();
    list.firstFoldedGroup = list.groups[2].id();
    list.groups[1].held = 1;
    return list;
}

}  // namespace

// A part of the lines is the start of all of them with the same marks, and says whether more
// follow; every line's place is found without making the lines.
TEST(TaskLines, APartIsTheStartOfTheWholeAndEachLineIsFoundInPlace)
{
    for (const TaskList& list : {fixture(), allKinds()}) {
        const TaskLines whole(list);
        const auto all = marks(whole);
        const qsizetype count = qsizetype(all.size());
        // Runs from no lines to one past the end. With ten lines, a limit of 9 still reports more,
        // while 10 and 11 both give all ten and report none.
        for (qsizetype until = 0; until <= count + 1; ++until) {
            SCOPED_TRACE(until);
            const TaskLines part(list, until);
            const auto made = marks(part);
            const qsizetype expected = std::min(until, count);
            ASSERT_EQ(qsizetype(made.size()), expected);
            EXPECT_TRUE(std::equal(made.begin(), made.end(), all.begin()));
            for (qsizetype i = 0; i < expected; ++i)
                EXPECT_EQ(part.lines()[size_t(i)].id, whole.lines()[size_t(i)].id);
            EXPECT_EQ(part.more(), until < count);
        }
        for (qsizetype i = 0; i < count; ++i)
            EXPECT_EQ(TaskLines::indexOf(list, whole.lines()[size_t(i)].id), i) << i;
    }
    const TaskList list = fixture();
    EXPECT_EQ(TaskLines::indexOf(list, TaskLines::ID(TaskLines::Of::rowOf(TasksRow{
                                           list.groups[0].id(), RootPath{"r", "web/TODO.md"}, 9}))),
              std::nullopt);
    EXPECT_EQ(TaskLines::indexOf(list, TaskLines::ID::quiet()), std::nullopt);
}

// Two builds' lines draw alike when their marks and what they read are the same.
TEST(TaskLines, LinesDrawAlikeWhenTheirMarksAndTheirDataAreTheSame)
{
    // "web" leads with its first task as its focus.
    const auto base = [] {
        TaskList list = fixture();
        list.groups[0].focus = task("web/TODO.md", 2, "a");
        return list;
    };
    const TaskList before = base();
    const TaskLines was(before);
    struct Case {
        const char* what;
        std::function<void(TaskList&)> change;
        std::vector<qsizetype> alike;  // of the ten lines
    };
    // Indexes left out of a case are the lines that must be drawn again. Changing the text of row
    // "b" leaves out 0, 1 and 3: the header, its section and the row. A new group title leaves out
    // 0, 1, 4 and 6, since both sections and the "more" line read it too. Another focus leaves out
    // 0, 1 and 4, but a change inside the same focus only the header.
    const std::vector<Case> cases{
        {"nothing", [](TaskList&) {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // The group's header reads the whole group, a section its own rows.
        {"a row's text",
         [](TaskList& list) { list.groups[0].sections[0].rows[1] = task("web/TODO.md", 3, "B"); },
         {2, 4, 5, 6, 7, 8, 9}},
        {"the held rows",
         [](TaskList& list) { list.groups[0].held = 5; },
         {1, 2, 3, 4, 5, 7, 8, 9}},
        {"the group's title",
         [](TaskList& list) { list.groups[0].title = "Web"; },
         {2, 3, 5, 7, 8, 9}},
        // Of the focus, the sections read only which item it is.
        {"the focus's own fields",
         [](TaskList& list) { list.groups[0].focus->openSince = QDateTime::currentDateTimeUtc(); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"another focus",
         [](TaskList& list) { list.groups[0].focus = task("web/TODO.md", 3, "b"); },
         {2, 3, 5, 6, 7, 8, 9}},
        {"the sources shown",
         [](TaskList& list) { list.groups[0].sections[0].showsSources = true; },
         {4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskList after = base();
        c.change(after);
        const TaskLines now(after);
        // No case adds or removes a line, so index i means the same line in both builds. Each line
        // is passed with the list it was made from.
        ASSERT_EQ(now.lines().size(), was.lines().size());
        for (qsizetype i = 0; i < qsizetype(now.lines().size()); ++i)
            EXPECT_EQ(TaskLines::drawnAlike(was.lines()[size_t(i)], before, now.lines()[size_t(i)],
                                            after),
                      std::ranges::find(c.alike, i) != c.alike.end())
                << i;
    }
}
