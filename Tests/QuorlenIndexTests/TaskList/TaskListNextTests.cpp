/*
 * Checks the rules that pick rows out of a finished list or a snapshot: which tasks come next,
 * which snoozes are summed up, which tasks are offered after a block ends and which group takes a
 * focus. Rows are built by hand so that nearly each one stands for a reason to be counted, passed
 * over or ranked. Results are mostly cut down to their texts, so the comparisons cover order as
 * well as choice. The moment and the calendar are passed in, and nothing reads the real time on
 * the tests' side.
 */
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/ListFixture.h"
#include "TaskList/TaskList.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::list_fixture;

namespace {

// No row below carries a date, so this moment has to be fixed but its exact value does not matter.
const QDateTime kNow(QDate(2025, 6, 2), QTime(12, 0), QTimeZone::utc());

// Replaces the tags instead of adding to them; an empty string leaves that side of the item as it
// was.
IndexedItem prioritised(IndexedItem item, const QString& own, const QString& inherited = {})
{
    if (!own.isEmpty()) item.item.tags = {tag(own)};
    if (!inherited.isEmpty()) item.item.inheritedTags = {tag(inherited)};
    return item;
}

// Each inner list becomes a section of its own under the group's title. No project or folder is
// set, so the group's id is other/ followed by that title.
TaskList::Group group(const QString& title, std::vector<std::vector<IndexedItem>> sections)
{
    TaskList::Group made;
    made.title = title;
    for (auto& rows : sections) {
        TaskList::Section section;
        section.title = title;
        section.rows.assign(rows.begin(), rows.end());
        made.sections.push_back(std::move(section));
    }
    return made;
}

QStringList chosen(const TaskList::NextTasks& next)
{
    QStringList result;
    // Adding the group's id shows which group a row was taken from when several of them list it.
    for (const TaskList::NextRow& row : next.rows) result << row.item.item.text + u'@' + row.group;
    return result;
}

}  // namespace

TEST(TaskListNext, ChoosesAndCounts)
{
    // The rows up to the idea each test one rule. The focus counts as open but is not chosen; the
    // done, snoozed, heading, test and idea rows are neither. The row called kept is done as well,
    // and gets in through the keys passed to nextTasks.
    const IndexedItem focus = row("R", "a.md", 0, "focus");
    const IndexedItem twice = row("R", "a.md", 1, "twice");
    const IndexedItem done = row("R", "a.md", 2, "done", ItemKind::todo, ItemStatus::done);
    const IndexedItem kept = row("R", "a.md", 3, "kept", ItemKind::todo, ItemStatus::done);
    IndexedItem snoozed = row("R", "a.md", 4, "snoozed");
    snoozed.item.tags = {tag("snooze")};
    IndexedItem heading = row("R", "a.md", 5, "heading");
    heading.item.source = ItemSource::taggedHeading();
    const IndexedItem test = row("R", "app/TESTS.md", 0, "test");
    const IndexedItem idea = row("R", "a.md", 6, "idea", ItemKind::idea);
    std::vector<IndexedItem> plain;
    for (int i = 0; i < 6; ++i) plain.push_back(row("R", "b.md", i, QString::number(i)));
    const IndexedItem late = prioritised(row("R", "c.md", 0, "late p1"), "p1");
    const IndexedItem inherited = prioritised(row("R", "c.md", 1, "inherited p2"), {}, "p2");
    // A row's own priority outranks an inherited one: it sorts as p3, whereas by its inherited p0
    // it would come first.
    const IndexedItem own = prioritised(row("R", "c.md", 2, "own p3"), "p3", "p0");

    TaskList list;
    TaskList::Group first = group("first", {{focus, twice, done, snoozed, heading, test, idea},
                                            {plain[0], plain[1], plain[2]}});
    first.focus = focus;
    // Folded rows are not among the section's rows but still count as open, which is how all six
    // plain rows enter the total.
    first.sections[1].extras().folded = {plain[3], plain[4], plain[5]};
    // Repeats twice from the first group, to be counted and chosen once, and lists the prioritised
    // rows in reverse so that the result has to be sorted.
    TaskList::Group second = group("second", {{twice, kept, own, inherited, late}});
    list.groups = {first, second};

    // The limit of 5 is used up by the three prioritised rows, twice and 0. The kept row comes on
    // top of it as a sixth, at the end.
    const TaskList::NextTasks next = list.nextTasks(5, {TaskList::key(kept)}, kNow, Calendar());
    EXPECT_EQ(chosen(next), (QStringList{"late p1@other/second", "inherited p2@other/second",
                                         "own p3@other/second", "twice@other/first",
                                         "0@other/first", "kept@other/second"}));
    // focus, twice, six plain and the three prioritised rows.
    EXPECT_EQ(next.open, 11);

    // A limit of zero still returns the kept row and does not change the open count.
    const TaskList::NextTasks none = list.nextTasks(0, {TaskList::key(kept)}, kNow, Calendar());
    EXPECT_EQ(chosen(none), QStringList{"kept@other/second"});
    EXPECT_EQ(none.open, 11);

    // The choice is made across the whole list, but the groups keep their places: the first stays
    // ahead although its rows rank below those of the second.
    const auto [narrowed, open] = list.narrowedToNext(5, {}, kNow, Calendar());
    EXPECT_EQ(open, 11);
    ASSERT_EQ(narrowed.groups.size(), 2u);
    // The chosen rows twice and 0 come from two different sections of the first group and end up
    // together in one.
    ASSERT_EQ(narrowed.groups[0].sections.size(), 1u);
    EXPECT_EQ(texts(narrowed.groups[0].sections[0].rows), (QStringList{"twice", "0"}));
    EXPECT_EQ(texts(narrowed.groups[1].sections[0].rows),
              (QStringList{"late p1", "inherited p2", "own p3"}));
    EXPECT_TRUE(narrowed.groups[0].focus);

    // A group with nothing but an idea has no task to choose, so it drops out of the narrowed
    // list.
    TaskList::Group quiet = group("quiet", {{idea}});
    TaskList::Section plan;
    plan.extras().phases = std::vector<Plan::Phase>{{"One", 0, 0, 1}};
    plan.extras().currentPhase = 0;
    // The plan's sole task is folded away. Narrowing has to bring it out as an ordinary row and
    // drop the phases, which would no longer describe the rows shown.
    plan.extras().folded = {plain[0]};
    TaskList::Group planned = group("planned", {});
    planned.sections = {plan};
    list.groups = {quiet, planned};
    const auto [onlyPlan, planOpen] = list.narrowedToNext(5, {}, kNow, Calendar());
    EXPECT_EQ(planOpen, 1);
    ASSERT_EQ(onlyPlan.groups.size(), 1u);
    const TaskList::Section& section = onlyPlan.groups[0].sections[0];
    EXPECT_EQ(texts(section.rows), QStringList{"0"});
    EXPECT_TRUE(section.folded().empty());
    EXPECT_EQ(section.phases(), std::nullopt);
    EXPECT_EQ(section.currentPhase(), std::nullopt);
}

TEST(TaskListSnoozed, SummarisesInheritedSnoozes)
{
    // The text is made from path and line, so rows differ from one another; an empty section name
    // leaves the item without a section.
    const auto under = [](const QString& path, qsizetype line, const QString& section,
                          bool snoozed) {
        IndexedItem made = row("R", path, line, path + QString::number(line));
        if (!section.isEmpty()) made.item.section = section;
        if (snoozed) made.item.inheritedTags = {tag("snooze")};
        return made;
    };
    IndexedItem ownSnooze = under("b.md", 9, "Later", true);
    ownSnooze.item.tags = {tag("snooze")};
    // The done task and the idea are not snoozed, yet they do not keep a.md from counting as
    // snoozed as a whole.
    IndexedItem doneTask = under("a.md", 5, {}, false);
    doneTask.item.status = ItemStatus::done;
    IndexedItem idea = under("a.md", 6, {}, false);
    idea.item.kind = ItemKind::idea;
    const std::vector<IndexedItem> items{
        under("b.md", 1, "Later", true),
        under("b.md", 2, "Soon", true),
        under("b.md", 3, {}, true),
        under("b.md", 4, "Later", true),
        ownSnooze,
        under("a.md", 1, "x", true),
        under("a.md", 2, {}, true),
        doneTask,
        idea,
        under("c/ISSUES.md", 0, "Open", true),
        under("c/ISSUES.md", 1, "Now", false),
    };
    const auto entries = TaskList::snoozed(items, kNow, Calendar());
    const std::vector<TaskList::Snoozed> expected{
        {"a.md", {"R", "a.md"}, true, 2},
        {"Later", {"R", "b.md"}, false, 2},
        {"Soon", {"R", "b.md"}, false, 1},
        {"b.md", {"R", "b.md"}, false, 1},
        {"ISSUES.md", {"R", "c/ISSUES.md"}, false, 1},
    };
    EXPECT_EQ(entries, expected);
}

TEST(TaskListSnoozed, FileKindsAndMatching)
{
    IndexSnapshot snapshot;
    // The plan is recognised by its file name even in a folder below the project. The bug row has
    // no project, so it is found under the scope of everything but not under app.
    IndexedItem plan = row("R", "app/docs/PLAN.md", 0, "phase work");
    plan.project = RootPath{"R", "app"};
    IndexedItem bug = row("R", "BUGS.md", 0, "crash on save");
    snapshot.setItems({plan, bug});
    const TaskList::Scope app = TaskList::Scope::of({"R", "app"});
    EXPECT_TRUE(TaskList::has(ShowFile::plan, snapshot, app));
    EXPECT_FALSE(TaskList::has(ShowFile::bugs, snapshot, app));
    EXPECT_TRUE(TaskList::has(ShowFile::bugs, snapshot, TaskList::Scope::all()));
    EXPECT_FALSE(TaskList::has(ShowFile::tests, snapshot, TaskList::Scope::today()));
    EXPECT_FALSE(TaskList::has(ShowFile::plan, snapshot, TaskList::Scope::of({"R", "none"})));

    // The answer has one flag per item, in the snapshot's order. The file name matches whatever
    // its case, and the second query matches on the text.
    EXPECT_EQ(TaskList::matching(snapshot, SearchQuery(u"bugs.md")),
              (std::vector<bool>{false, true}));
    EXPECT_EQ(TaskList::matching(snapshot, SearchQuery(u"phase")),
              (std::vector<bool>{true, false}));
}

TEST(TaskListRules, OfferHoldAndTake)
{
    IndexSnapshot snapshot;
    // The rows below name no project of their own, so the owner of app/TESTING.md has to be found
    // from this entry and the path when failed tests look for their group.
    snapshot.setProjects({[] {
        ProjectInfo info;
        info.ref = {"R", "app"};
        info.project = Project("app", "app", {Project::Signal::git});
        return info;
    }()});
    const IndexedItem next = row("R", "app/TODO.md", 1, "next");
    const IndexedItem putOff = row("R", "app/TODO.md", 2, "put off");
    IndexedItem snoozed = row("R", "app/TODO.md", 3, "snoozed");
    snoozed.item.tags = {tag("snooze")};
    const IndexedItem idea = row("R", "app/TODO.md", 4, "idea", ItemKind::idea);
    IndexedItem heading = row("R", "app/TODO.md", 5, "heading");
    heading.item.source = ItemSource::taggedHeading();
    const IndexedItem done = row("R", "app/TODO.md", 6, "done", ItemKind::todo, ItemStatus::done);
    const IndexedItem other = row("R", "app/OTHER.md", 1, "other file");
    IndexedItem untested = row("R", "app/TESTING.md", 1, "- [ ] untested");
    untested.item.form = ItemForm::checkbox;
    IndexedItem failing = row("R", "app/TESTING.md", 2, "- [ ] failing #fail");
    failing.item.form = ItemForm::checkbox;
    failing.item.tags = {tag("fail")};
    snapshot.setItems({next, putOff, snoozed, idea, heading, done, other, untested, failing});

    // The ended block's file is what selects the candidates; the tests below change the file alone
    // and leave the key as it is.
    TaskList::EndedBlock ended{
        TaskList::fileKey({"R", "app/TODO.md"}), "R/app", {"R", "app/TODO.md"}, 0, {}};
    EXPECT_EQ(texts(TaskList::offerCandidates(ended, {TaskList::key(putOff)}, snapshot, kNow,
                                              Calendar())),
              QStringList{"next"});
    // In a test file the row marked as failing is passed over and the one without a result is
    // offered.
    ended.file = {"R", "app/TESTING.md"};
    EXPECT_EQ(texts(TaskList::offerCandidates(ended, {}, snapshot, kNow, Calendar())),
              QStringList{"untested"});
    ended.file = {"R", "app/GONE.md"};
    EXPECT_TRUE(TaskList::offerCandidates(ended, {}, snapshot, kNow, Calendar()).empty());

    // Held finished rows: the counterpart's done rows a section does not show, and the done
    // rows of sections that left the group.
    TaskList::Section shown;
    shown.title = "TODO.md";
    shown.file = {"R", "app/TODO.md"};
    shown.rows = {next};
    // Stands for the same section in the other list: next is already shown and putOff is still
    // open, so done is the row left to hold.
    TaskList::Section again = shown;
    again.rows = {next, done, putOff};
    TaskList::Section gone;
    gone.title = "Gone";
    gone.file = {"R", "app/OLD.md"};
    gone.rows = {done, other};
    // The done row is in both other sections but is held once, and the open row of the section
    // that left is not held at all.
    EXPECT_EQ(texts(TaskList::heldFinished(shown, {gone, again})), QStringList{"done"});
    EXPECT_EQ(texts(TaskList::heldFinished(std::vector{shown}, {again, gone})),
              QStringList{"done"});

    // The group that takes a focused heading: an item strictly inside its lines.
    const auto placed = [](const QString& title, std::optional<RootPath> project,
                           std::vector<IndexedItem> items) {
        TaskList::Placed made;
        made.title = title;
        made.project = std::move(project);
        made.items = std::move(items);
        return made;
    };
    // The first group comes close twice, with a row on the heading's end line and a row in another
    // file, and must still lose to the second.
    const std::vector<TaskList::Placed> groups{
        placed("#loose", std::nullopt, {row("R", "app/TODO.md", 4, "on end"), untested}),
        placed("app", RootPath{"R", "app"}, {row("R", "app/TODO.md", 3, "inside")}),
    };
    const SectionFocus::Heading focused{1, 2, "Now", true, 4};
    EXPECT_EQ(TaskList::groupTaking(focused, {"R", "app/TODO.md"}, groups), 1u);
    EXPECT_EQ(TaskList::groupTaking(SectionFocus::Heading{3, 2, "Now", true, 4},
                                    {"R", "app/TODO.md"}, groups),
              std::nullopt);
    // Failed tests go to their project's group even when another group lists the file.
    EXPECT_EQ(
        TaskList::groupTaking(FailedTests{{"R", "app/TESTING.md"}, {"failing"}}, groups, snapshot),
        1u);
    // No project is known in root S, so there is no group to send these to.
    EXPECT_EQ(TaskList::groupTaking(FailedTests{{"S", "TESTING.md"}, {}}, groups, snapshot),
              std::nullopt);

    // Position 0 is given twice and the first entry stays, so next is kept and done is dropped.
    const auto first = TaskList::firstByPosition({{0, next}, {1, other}, {0, done}});
    EXPECT_EQ(first.value(0).item.text, "next");
    const TaskList::Key a = TaskList::key(next);
    const TaskList::Key b = TaskList::key(other);
    // A repeated key keeps the position of its first appearance: a stays at 0 instead of moving to
    // 2.
    EXPECT_EQ(TaskList::skipPositions({a, b, a}),
              (QHash<TaskList::Key, qsizetype>{{a, 0}, {b, 1}}));
}
