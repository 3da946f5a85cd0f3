/*
 * Builds items, snapshots and layouts by hand and checks how TaskList turns them into sections,
 * the next tasks, stored keys and search texts. Items reach TaskList::sections with a Layout,
 * which holds what the rows alone do not say: the plan, headings, files being edited and tagged
 * items. That Layout comes from Layout::make and a snapshot, or is filled in field by field when a
 * single rule is under test. A filter, open or everything, then decides which rows show. Results
 * are compared by title, id, source label and row text, in order, so a change in ranking shows up
 * as readily as a lost row.
 */
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/ListFixture.h"
#include "TaskList/TaskList.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::list_fixture;

namespace {

// Files of root R below "app/" lie in this project; the same path in root S would not.
const RootPath kApp{"R", "app"};
// A fixed moment in UTC, so that no result depends on the clock or the time zone of the machine.
const QDateTime kNow(QDate(2025, 6, 2), QTime(12, 0), QTimeZone::utc());

// The root id is kept in ref alone, because Project takes only the name and the path inside the
// root.
ProjectInfo project(const RootPath& ref, const QString& name)
{
    ProjectInfo info;
    info.ref = ref;
    info.project = Project(name, ref.path, {Project::Signal::git});
    return info;
}

// The project app: a plan with three phases (at lines 2, 6 and 11), a TODO.md, a TESTING.md,
// and a note in a second watched folder that carries the project's tag.
struct App {
    IndexSnapshot snapshot;
    std::vector<IndexedItem> items;  // the group's items: located, then tagged

    // The group's items are read back from the snapshot after the setters have run, since the
    // split into located and tagged items rests on the project and on the link of the tag "app".
    App()
    {
        // Filled by read through the pointer and dereferenced below without a check, so the lines
        // of PLAN.md must keep parsing as a plan.
        std::optional<Plan> plan;
        std::vector<IndexedItem> all =
            read("R", "app/PLAN.md",
                 {"# App plan", "", "## Setup", "- [x] task 3", "- [x] task 4", "", "## Build",
                  "- [x] task 7", "- [ ] task 8", "- [ ] task 9", "- [x] task 10", "## Ship",
                  "- [ ] task 12", "- [ ] task 13"},
                 kApp, &plan);
        // The two project files are read with kApp, the note without a project: its #app tag is
        // what ties it to the project.
        for (const auto& more :
             {read("R", "app/TODO.md", {"- [ ] ship #p0", "- [ ] tidy #p2"}, kApp),
              read("R", "app/TESTING.md",
                   {"- [x] opens the panel", "- [ ] saves the file #fail", "- [ ] quits cleanly"},
                   kApp),
              read("S", "notes.md", {"Write the announcement #todo #app"})}) {
            all.insert(all.end(), more.begin(), more.end());
        }
        RootInfo r;
        r.id = "R";
        RootInfo s;
        s.id = "S";
        s.givenName = QStringLiteral("Notes");
        snapshot.setRoots({r, s});
        snapshot.setProjects({project(kApp, "app")});
        snapshot.setItems(all);
        snapshot.setPlans({{RootPath{"R", "app/PLAN.md"}, *plan}});
        // Links the tag "app" to the project, which makes the note in S one of the project's
        // tagged items.
        snapshot.setTagLinks({{"app", TagLink{TagLink::Matched{kApp}}}});
        for (const IndexedItem& item : snapshot.items(kApp).located) items.push_back(item);
        for (const IndexedItem& item : snapshot.items(kApp).tagged) items.push_back(item);
    }
};

}  // namespace

TEST(TaskListSections, AProjectsPlanFilesAndTaggedNote)
{
    const App app;
    const TaskList::Layout layout = TaskList::Layout::make(kApp, app.snapshot);
    ASSERT_EQ(layout.planFile, (RootPath{"R", "app/PLAN.md"}));
    // The filter open keeps done tasks out of the rows, but they still count towards the phases
    // and the test tally.
    const auto sections =
        TaskList::sections(app.items, &app.items, kApp, std::nullopt, layout, open);

    // The plan leads, the project's own files follow, and what came in by tag stands last.
    ASSERT_EQ(titles(sections), (QStringList{"Plan", "TODO.md", "TESTING.md", "Tagged #app"}));
    const TaskList::Section& plan = sections[0];
    EXPECT_EQ(plan.id(), "plan#R/app/PLAN.md");
    EXPECT_EQ(plan.source, "PLAN.md");
    ASSERT_TRUE(plan.phases());
    // Lines count from 0: "# App plan" is 0, so "## Setup" is 2, "## Build" 6 and "## Ship" 11.
    // The number in each task's text is its own line.
    std::vector<qsizetype> lines;
    for (const Plan::Phase& phase : *plan.phases()) lines.push_back(phase.line);
    EXPECT_EQ(lines, (std::vector<qsizetype>{2, 6, 11}));
    // Phases are named by index, not by line. Setup (index 0) has both tasks done and Build (index
    // 1) two of four, so Build is the first phase with work left.
    EXPECT_EQ(plan.currentPhase(), 1);
    EXPECT_EQ(plan.openPhases(), (QSet<qsizetype>{1}));
    // Only rows of open phases are in rows; the open tasks of Ship, whose phase is closed, are
    // held in folded().
    EXPECT_EQ(texts(plan.rows), (QStringList{"task 8", "task 9"}));
    EXPECT_EQ(texts(plan.folded()), (QStringList{"task 12", "task 13"}));
    // Setup is complete, but its done rows do not pass the filter, and without a row shown a
    // complete phase is not marked.
    EXPECT_TRUE(plan.justFinished().isEmpty());

    const TaskList::Section& todo = sections[1];
    EXPECT_EQ(texts(todo.rows), (QStringList{"ship #p0", "tidy #p2"}));
    EXPECT_EQ(todo.source, "TODO.md");
    // The id is made of the file, the line of the tagged heading and the title. The line is -1
    // here because no tagged heading opens this section.
    EXPECT_EQ(todo.id(), "R/app/TODO.md#-1#TODO.md");
    // A file without tests has no tally at all, which differs from a tally of zeros.
    EXPECT_EQ(todo.tally(), std::nullopt);
    // Nothing rare: no side record is made for it.
    EXPECT_FALSE(todo.hasExtras());

    const TaskList::Section& testing = sections[2];
    // The checked test is dropped by the filter, while a failed one still counts as open and keeps
    // its row. So the tally has one passed, one failed and one not yet decided.
    EXPECT_EQ(texts(testing.rows), (QStringList{"saves the file #fail", "quits cleanly"}));
    EXPECT_EQ(testing.source, "TESTING.md");
    // The tally counts the passed test that is not shown.
    EXPECT_EQ(testing.tally(), (TestTally{1, 1, 1}));

    const TaskList::Section& tagged = sections[3];
    EXPECT_TRUE(tagged.showsSources);
    // The id rests on the title and not on the file, unlike the id of a file's section.
    EXPECT_EQ(tagged.id(), "tagged#Tagged #app");
    EXPECT_EQ(tagged.file, (RootPath{"S", "notes.md"}));
    // The section's own label stays empty; showsSources is set instead.
    EXPECT_EQ(tagged.source, "");
    EXPECT_EQ(texts(tagged.rows), (QStringList{"Write the announcement #todo #app"}));
    EXPECT_FALSE(tagged.hasExtras());

    TaskList list;
    TaskList::Group group;
    group.title = "app";
    group.project = kApp;
    group.sections = sections;
    list.groups = {group};
    const TaskList::NextTasks next = list.nextTasks(5, {}, kNow, Calendar());
    QStringList chosen;
    for (const TaskList::NextRow& row : next.rows) {
        chosen << row.item.item.displayText();
        // The group is named by root and path, not by its title "app".
        EXPECT_EQ(row.group, "R/app");
    }
    EXPECT_EQ(chosen, (QStringList{"ship #p0", "tidy #p2", "task 8", "task 9", "task 12"}));
    // The count of open tasks is not cut off at the five asked for.
    EXPECT_EQ(next.open, 7);
}

// Fills the layout by hand, so that the rules for phases can be checked one at a time. The steps
// build on each other: headings and stored choices added on the way stay in force for the later
// checks.
TEST(TaskListSections, PlanBoundariesAndPhaseChoices)
{
    TaskList::Layout layout;
    layout.planFile = RootPath{"R", "PLAN.md"};
    // Each phase has its name, heading line, done tasks and total: One is complete with 2 of 2,
    // Two has 1 of 3, Three 0 of 2.
    layout.plan = Plan{{{"One", 2, 2, 2}, {"Two", 6, 1, 3}, {"Three", 11, 0, 2}}};
    struct Case {
        IndexedItem item;
        std::optional<qsizetype> phase;
    };
    const std::vector<Case> cases{
        {row("R", "PLAN.md", 1, "above"), std::nullopt},
        {row("R", "PLAN.md", 2, "on the first heading"), 0},
        {row("R", "PLAN.md", 5, "end of one"), 0},
        {row("R", "PLAN.md", 6, "on the second heading"), 1},
        {row("R", "PLAN.md", 40, "far below"), 2},
        {row("R", "docs/PLAN.md", 7, "another file"), std::nullopt},
        {row("S", "PLAN.md", 7, "another folder"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.phase(c.item), c.phase) << qPrintable(c.item.item.text);
    }
    EXPECT_EQ(layout.currentPhase(), 1);
    EXPECT_EQ(layout.openPhases(), (QSet<qsizetype>{1}));

    layout.headings.put(*layout.planFile, IndexSnapshot::FileHeadings{{11, 2, "Three", true, 14}});
    EXPECT_EQ(layout.focusedPhases(), (QSet<qsizetype>{2}));
    EXPECT_EQ(layout.openPhases(), (QSet<qsizetype>{1, 2}));
    // A stored choice wins over current and focused phases, looked up by name.
    layout.phaseStates = {{"Two", false}, {"One", true}};
    // Two is closed although it is current, and One is open although it is complete. Three has no
    // stored choice, so its focus still opens it.
    EXPECT_EQ(layout.openPhases(), (QSet<qsizetype>{0, 2}));

    // A task above the first phase stands in a file section; rows of a complete phase mark it
    // just finished; the plan section stays without rows.
    std::vector<IndexedItem> rows{row("R", "PLAN.md", 1, "early"),
                                  row("R", "PLAN.md", 3, "done", ItemKind::todo, ItemStatus::done)};
    rows[0].item.section = QStringLiteral("Intro");
    const auto sections =
        TaskList::sections(rows, nullptr, RootPath{"R", ""}, std::nullopt, layout, everything);
    ASSERT_EQ(titles(sections), (QStringList{"Plan", "Intro"}));
    EXPECT_EQ(texts(sections[0].rows), QStringList{"done"});
    EXPECT_EQ(sections[0].justFinished(), (QSet<qsizetype>{0}));
    EXPECT_EQ(sections[1].id(), "R/PLAN.md#-1#Intro");
    EXPECT_EQ(sections[1].source, "PLAN.md");
    const auto none =
        TaskList::sections({}, nullptr, std::nullopt, std::nullopt, layout, everything);
    // The plan section comes from the layout, not from the rows, so it is there without any item.
    // The same call with an empty layout gives no section.
    ASSERT_EQ(titles(none), QStringList{"Plan"});
    EXPECT_TRUE(none[0].rows.empty());
    EXPECT_TRUE(
        TaskList::sections({}, nullptr, std::nullopt, std::nullopt, {}, everything).empty());

    // A plan file whose plan has no phases gives no plan.
    IndexSnapshot snapshot;
    snapshot.setPlans({{RootPath{"R", "p/PLAN.md"}, Plan{}}});
    EXPECT_EQ(TaskList::Layout::make({"R", "p"}, snapshot).planFile, std::nullopt);
}

// Covers the order of sections, then a title that changes with the file, then the order of rows
// within one section.
TEST(TaskListSections, Ranking)
{
    const auto p0 = [](const QString& path, const QString& text) {
        IndexedItem made = row("R", path, 0, text);
        made.item.tags = {tag("p0")};
        return made;
    };
    TaskList::Layout layout;
    layout.editing.insert({"R", "b.md"}, kNow);
    // Two urgent sections keep their first-seen order even when one of them is being edited.
    std::vector<IndexedItem> rows{p0("a.md", "first"), p0("b.md", "second")};
    const auto urgent =
        TaskList::sections(rows, nullptr, std::nullopt, std::nullopt, layout, everything);
    EXPECT_EQ(titles(urgent), (QStringList{"a.md", "b.md"}));

    // Being edited comes before tasks over ideas; the raised section goes first of all.
    std::vector<IndexedItem> mixed{row("R", "a.md", 0, "task"),
                                   row("R", "b.md", 0, "idea", ItemKind::idea),
                                   row("R", "c.md", 0, "other")};
    layout.editing.insert({"R", "c.md"}, kNow.addSecs(-60));
    // b.md was edited at kNow and c.md a minute earlier, so the later edit leads even though b.md
    // holds just an idea. a.md has a task but is not being edited and comes last.
    EXPECT_EQ(
        titles(TaskList::sections(mixed, nullptr, std::nullopt, std::nullopt, layout, everything)),
        (QStringList{"b.md", "c.md", "a.md"}));
    // The fourth argument names the raised item, here the one in c.md; its whole section moves
    // ahead of b.md, and the others keep their order.
    EXPECT_EQ(
        titles(TaskList::sections(mixed, nullptr, std::nullopt, mixed[2], layout, everything)),
        (QStringList{"c.md", "b.md", "a.md"}));

    // "Open" in a bugs file takes the file's name.
    std::vector<IndexedItem> open{row("R", "ISSUES.md", 1, "crash"),
                                  row("R", "TODO.md", 1, "later")};
    // Both rows get the same section name, in lower case, so the difference in the titles below
    // can come only from the file.
    for (IndexedItem& item : open) item.item.section = QStringLiteral("open");
    EXPECT_EQ(titles(TaskList::sections(open, nullptr, std::nullopt, std::nullopt, {}, everything)),
              (QStringList{"ISSUES.md", "open"}));

    // Rows: tasks before ideas, then priority (own before inherited), then place.
    IndexedItem inherited = row("R", "x.md", 1, "inherited p1");
    inherited.item.inheritedTags = {tag("p1")};
    IndexedItem own = row("R", "x.md", 2, "own p3");
    own.item.tags = {tag("p3")};
    // An own priority replaces the inherited one instead of adding to it: this row ranks as p3,
    // not p0.
    own.item.inheritedTags = {tag("p0")};
    std::vector<IndexedItem> ranked{row("R", "x.md", 0, "idea", ItemKind::idea), own,
                                    row("R", "x.md", 4, "plain"), inherited,
                                    row("R", "x.md", 3, "plain earlier")};
    const auto one =
        TaskList::sections(ranked, nullptr, std::nullopt, std::nullopt, {}, everything);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(texts(one[0].rows),
              (QStringList{"inherited p1", "own p3", "plain earlier", "plain", "idea"}));
}

// Items outside the project reach its list by tag in two ways: through a tag of their own, or
// through one inherited from where they stand. The two end up in different sections.
TEST(TaskListSections, TagsPullItemsIn)
{
    IndexSnapshot snapshot;
    RootInfo s;
    s.id = "S";
    s.givenName = QStringLiteral("Notes");
    snapshot.setRoots({s});
    snapshot.setProjects({project(kApp, "app")});
    IndexedItem own = row("S", "a.md", 0, "own tag");
    // The tag is written "App" while the link is for "app"; the match ignores case, and the layout
    // reports the link's spelling.
    own.item.tags = {tag("todo"), tag("App")};
    IndexedItem inherits = row("S", "b.md", 3, "inherits");
    inherits.item.inheritedTags = {tag("app")};
    inherits.item.section = QStringLiteral("Launch");
    IndexedItem elsewhere = row("S", "c.md", 0, "other project");
    // The first tag belongs to another project. A layout made for kApp must still find the second
    // one.
    elsewhere.item.tags = {tag("web"), tag("app")};
    snapshot.setItems({own, inherits, elsewhere});
    snapshot.setTagLinks({{"app", TagLink{TagLink::Matched{kApp}}},
                          {"web", TagLink{TagLink::Matched{{"R", "web"}}}}});
    const TaskList::Layout layout = TaskList::Layout::make(kApp, snapshot);
    EXPECT_EQ(layout.tagged.value(TaskList::key(own)), "app");
    EXPECT_EQ(layout.tagged.value(TaskList::key(elsewhere)), "app");
    // An item that inherits the tag is kept apart from those that carry it, under the name of its
    // watched folder.
    EXPECT_EQ(layout.claimed.value(TaskList::key(inherits)), "Notes");
    const auto sections = TaskList::sections(snapshot.items().toVector(), nullptr, kApp,
                                             std::nullopt, layout, everything);
    // The items with a tag of their own share one section. The inheriting one keeps its heading,
    // with the folder's name added to tell where it is from.
    EXPECT_EQ(titles(sections), (QStringList{"Tagged #app", "Launch · Notes"}));
    EXPECT_EQ(sections[1].source, "b.md");
}

TEST(TaskListSections, SourceLabelsAndTone)
{
    struct Case {
        QString file;
        std::optional<RootPath> project;
        QString source;
    };
    // The project's path is cut off only at a slash, so "application/notes.md" is not taken to be
    // inside "app". A file that is the project path itself leaves nothing, and a project at the
    // root of its folder, or in another root, cuts nothing.
    const std::vector<Case> cases{
        {"app/TODO.md", RootPath{"R", "app"}, "TODO.md"},
        {"application/notes.md", RootPath{"R", "app"}, "application/notes.md"},
        {"app", RootPath{"R", "app"}, ""},
        {"app/x.md", RootPath{"R", ""}, "app/x.md"},
        {"app/x.md", RootPath{"S", "app"}, "app/x.md"},
        {"app/x.md", std::nullopt, "app/x.md"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskList::source({"R", c.file}, c.project), c.source) << qPrintable(c.file);
    }
    ProjectHealth health;
    health.signalList = {HealthSignal::MissingSetup{{"README"}},
                         HealthSignal::Recency{kNow, false}};
    // Missing setup and a recency signal do not raise the tone by themselves; the document drift
    // added next does.
    EXPECT_EQ(TaskList::tone(health), HealthSignal::Tone::healthy);
    health.signalList.push_back(HealthSignal::DocDrift{"PLAN.md", kNow, kNow});
    EXPECT_EQ(TaskList::tone(health), HealthSignal::Tone::attention);
}

TEST(TaskListKey, StoredForm)
{
    const TaskList::Key plain{{"R", "a.md"}, "ship", std::nullopt};
    // A heading that is null reads like one left out, and a member the key does not know is
    // ignored.
    for (const char* text :
         {R"({"file":{"root":"R","path":"a.md"},"text":"ship"})",
          R"({"file":{"root":"R","path":"a.md"},"text":"ship","heading":null,"x":1})"}) {
        const auto read = TaskListKey::fromJson(*JsonValue::parse(text));
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, plain);
        // Writing gives one form whatever was read: members in alphabetical order, and no heading
        // member when there is none.
        EXPECT_EQ(read->toJson().write().value(),
                  R"({"file":{"path":"a.md","root":"R"},"text":"ship"})");
    }
    // A heading that is present but empty is not the same as no heading, and the stored form has
    // to keep the two apart.
    const TaskList::Key headed{{"R", "a.md"}, "ship", QString()};
    EXPECT_NE(headed, plain);
    EXPECT_EQ(TaskListKey::fromJson(headed.toJson()), headed);
    // The file and the text are both required; a key without either is not read.
    EXPECT_FALSE(TaskListKey::fromJson(*JsonValue::parse(R"({"file":{"root":"R","path":"a"}})")));
    EXPECT_FALSE(TaskListKey::fromJson(*JsonValue::parse(R"({"text":"ship"})")));
}

// A tagged heading opens a section of its own and gathers its child lines there, while other rows
// are grouped by the name of their section. A block is found by matching that name with the
// headings in the layout.
TEST(TaskListSections, TaggedHeadingsAndBlocks)
{
    IndexedItem launch = row("R", "notes.md", 2, "## Launch #todo");
    launch.item.source = ItemSource::taggedHeading();
    launch.item.childLines = {3, 4};
    IndexedItem child = row("R", "notes.md", 3, "child");
    child.item.source = ItemSource::sectionChild();
    const auto under = [](qsizetype line, const QString& text, const QString& section) {
        IndexedItem made = row("R", "notes.md", line, text);
        made.item.section = section;
        return made;
    };
    TaskList::Layout layout;
    layout.headings.put({"R", "notes.md"}, IndexSnapshot::FileHeadings{{2, 2, "Launch", false, 6},
                                                                       {7, 1, "Later", false, 11},
                                                                       {11, 3, "Deep", false, 20}});
    const std::vector<IndexedItem> items{launch, child, under(8, "top level", "Later"),
                                         under(12, "deep", "Deep"), under(15, "renamed", "Other")};
    const auto sections =
        TaskList::sections(items, nullptr, std::nullopt, std::nullopt, layout, everything);
    const QString launchTitle = launch.item.displayText();
    ASSERT_EQ(titles(sections), (QStringList{launchTitle, "Later", "Deep", "Other"}));
    // The heading item becomes the section's heading and is not repeated among its rows.
    EXPECT_EQ(sections[0].heading, launch);
    EXPECT_EQ(sections[0].id(), "R/notes.md#2#" + launchTitle);
    // The id can also be worked out from a row and the tagged headings alone, and must agree with
    // that of the built section.
    EXPECT_EQ(TaskList::sectionID(child, {launch}, layout), sections[0].id());
    EXPECT_EQ(texts(sections[0].rows), QStringList{"child"});
    ASSERT_TRUE(sections[0].block());
    EXPECT_EQ(sections[0].block()->line, 2);
    EXPECT_EQ(sections[1].block(), std::nullopt);  // a level-1 heading is no block
    ASSERT_TRUE(sections[2].block());
    EXPECT_EQ(sections[2].block()->title, "Deep");
    EXPECT_EQ(sections[3].block(), std::nullopt);  // the heading above has another name
}

// Two tagged headings that both claim a child line: the first supplies its search text.
TEST(TaskListSearch, TheFirstHeadingThatClaimsALineLendsItsText)
{
    IndexedItem first = row("R", "notes.md", 0, "## Launch #todo");
    first.item.source = ItemSource::taggedHeading();
    first.item.childLines = {2};
    IndexedItem second = row("R", "notes.md", 1, "## Rocket #todo");
    second.item.source = ItemSource::taggedHeading();
    second.item.childLines = {2};
    IndexedItem child = row("R", "notes.md", 2, "child");
    child.item.source = ItemSource::sectionChild();
    const std::vector<TaskList::SearchEntry> entries =
        TaskList::searchFields({first, second, child});
    // Three items give one entry: the headings lend their text to the child but get no entry of
    // their own.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(SearchQuery(u"launch").matches(entries[0].haystack));
    EXPECT_FALSE(SearchQuery(u"rocket").matches(entries[0].haystack));
}

// The items of a list keep their search texts side by side in shared blocks, each what the
// haystack of its fields holds: its own, then its section's and its file's.
TEST(TaskListSearch, SearchTextsLieSideBySide)
{
    std::vector<IndexedItem> items;
    // Chosen so that first nothing changes between neighbours but the line, then the section, then
    // the file while the section stays.
    for (const auto& [path, line, section] :
         std::vector<std::tuple<QString, int, QString>>{{"a.md", 1, "Plans"},
                                                        {"a.md", 2, "Plans"},
                                                        {"a.md", 4, "Later"},
                                                        {"b.md", 1, "Later"}}) {
        IndexedItem made = row("R", path, line, "task " + QString::number(line));
        made.item.section = section;
        items.push_back(made);
    }
    const std::vector<TaskList::SearchEntry> entries = TaskList::searchFields(SnapshotItems(items));
    ASSERT_EQ(entries.size(), 4u);
    for (size_t at = 0; at < entries.size(); ++at) {
        const Item& item = items[at].item;
        EXPECT_EQ(
            entries[at].haystack,
            SearchQuery::haystack(SearchQuery::fields(item.displayText()) +
                                  SearchQuery::fields(*item.section) + QStringList{item.path}))
            << at;
        if (at > 0) {
            const QByteArray& before = entries[at - 1].haystack.bytes;
            // Compares addresses, not contents: each text starts one byte past the end of the one
            // before. If one took 20 bytes from offset 0, the next would start at 21.
            EXPECT_EQ(entries[at].haystack.bytes.constData(),
                      before.constData() + before.size() + 1);
        }
    }
    // "Plans" belongs to the entry right before this one in memory, so a match here would mean
    // that a search runs over the end of its own text.
    EXPECT_FALSE(SearchQuery(u"plans").matches(entries[2].haystack));
}
