/*
 * Fills an IndexSnapshot by hand, asks TaskList's static finders or its build for a focus or a
 * list, and compares what comes back with values worked out from the rows given. The moment, the
 * clock and the calendar are passed in, so snoozes and ages do not shift with the day of the run.
 * Item lines count from zero and a focus's nextLine from one, which is why an expected nextLine is
 * one above the line in the data. The last test goes through a whole build, where section order
 * depends on the plan and on which file is being edited.
 */
#include "TaskList/BuildFixture.h"
#include "TaskList/ListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::build_fixture;

namespace {

// The snooze until 2026-04-01 below counts as running only while this moment lies before that
// date.
const QDateTime kNow = at(10, 12);
const Calendar kUtc{QTimeZone::utc()};

}  // namespace

TEST(FocusFinders, FileAndSectionFocus)
{
    const support::FixedClock clock(kNow);
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w", QStringLiteral("Work"))});
    snapshot.setItems({
        task("r1", "a.md", 12, "twelve"),
        task("r1", "a.md", 4, "four"),
        task("r1", "a.md", 9, "nine"),
        done(task("r1", "b.md", 1, "done")),
        task("r1", "b.md", 2, "later #snooze/2026-04-01"),
        task("r1", "c.md", 3, "on the heading"),
        task("r1", "c.md", 4, "inside"),
        task("r1", "c.md", 8, "on the end"),
        done(task("r1", "c.md", 5, "finished inside")),
        task("r1", "site/post.md", 1, "in a post"),
    });
    // The two posts isolate the draft rule: post.md has an open task and is refused for being
    // published, while draft.md has no row at all and gets its focus from isDraft alone.
    HugoSite site;
    site.name = QStringLiteral("Blog");
    Post published;
    published.file = {"r1", "site/post.md"};
    Post draft;
    draft.file = {"r1", "site/draft.md"};
    draft.title = QStringLiteral("Draft title");
    draft.isDraft = true;
    site.posts = {published, draft};
    snapshot.setSites({site});

    const std::optional<IndexedItem> file =
        TaskList::fileFocus({"r1", "a.md"}, 7, snapshot, clock, kUtc);
    ASSERT_TRUE(file && file->fileFocus);
    // fileKey takes no line, so focuses on one file at different lines share a key.
    EXPECT_EQ(TaskList::key(*file), TaskList::fileKey({"r1", "a.md"}));
    EXPECT_EQ(file->item.line, 7);
    EXPECT_EQ(file->fileFocus->title, "a.md");
    EXPECT_EQ(file->fileFocus->place, "Work");
    EXPECT_EQ(file->fileFocus->open, 3);
    EXPECT_EQ(file->fileFocus->nextLine, 5);
    EXPECT_EQ(file->fileFocus->source, "a.md");
    // Only done or snoozed tasks: nothing to focus on.
    EXPECT_FALSE(TaskList::fileFocus({"r1", "b.md"}, 1, snapshot, clock, kUtc));
    // A published post never; a draft even without tasks.
    EXPECT_FALSE(TaskList::fileFocus({"r1", "site/post.md"}, 1, snapshot, clock, kUtc));
    // A post is named by its own title and its site's name, where a.md got its file name and the
    // folder's given name. With no open task, next and source stay empty.
    const std::optional<IndexedItem> drafted =
        TaskList::fileFocus({"r1", "site/draft.md"}, 1, snapshot, clock, kUtc);
    ASSERT_TRUE(drafted && drafted->fileFocus);
    EXPECT_EQ(drafted->fileFocus->title, "Draft title");
    EXPECT_EQ(drafted->fileFocus->place, "Blog");
    EXPECT_EQ(drafted->fileFocus->open, 0);
    EXPECT_EQ(drafted->fileFocus->next, std::nullopt);
    EXPECT_EQ(drafted->fileFocus->source, std::nullopt);

    // Strictly between the heading's line and its end.
    const SectionFocus::Heading heading{3, 2, QStringLiteral("Now"), true, 8};
    const std::optional<IndexedItem> section =
        TaskList::sectionFocus({"r1", "c.md"}, heading, snapshot, clock, kUtc);
    ASSERT_TRUE(section && section->fileFocus);
    EXPECT_EQ(TaskList::key(*section), TaskList::sectionKey({"r1", "c.md"}, "Now"));
    EXPECT_EQ(section->fileFocus->open, 1);
    EXPECT_EQ(section->fileFocus->nextLine, 5);
    EXPECT_EQ(section->fileFocus->heading, heading);
    // Its block holds the done task too, by line.
    EXPECT_EQ(
        list_fixture::texts(TaskList::blockTasks(*section, std::nullopt, snapshot, clock, kUtc)),
        (QStringList{"inside", "finished inside"}));
    EXPECT_FALSE(
        TaskList::sectionFocus({"r1", "c.md"}, {7, 2, "Empty", true, 8}, snapshot, clock, kUtc));
}

TEST(FocusFinders, ProjectFocus)
{
    const support::FixedClock clock(kNow);
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w")});
    // The idle project has no rows, for the case of a project that is known but has nothing open.
    snapshot.setProjects({project("r1", "app", "App"), project("r1", "idle", "Idle")});
    // The p0 test would win on priority and raise the open count to 3 if tests were counted. Its
    // position, index 2, is used again at the end of the test.
    snapshot.setItems({
        inProject(task("r1", "app/new.md", 1, "fresh #p2"), "app"),
        inProject(task("r1", "app/old.md", 3, "older #p1"), "app"),
        inProject(task("r1", "app/TESTING.md", 1, "a test #p0"), "app"),
    });
    snapshot.setChanged({{{"r1", "app/new.md"}, kNow}, {{"r1", "app/old.md"}, kNow.addDays(-7)}});

    // A p1 task in a file changed a week ago comes before a p2 task changed today; tests never
    // count.
    std::optional<IndexedItem> focus =
        TaskList::projectFocus({"r1", "app"}, {}, {}, {}, snapshot, clock, kUtc);
    ASSERT_TRUE(focus && focus->fileFocus);
    EXPECT_EQ(TaskList::key(*focus), TaskList::projectKey({"r1", "app"}));
    EXPECT_EQ(focus->fileFocus->title, "App");
    EXPECT_EQ(focus->fileFocus->open, 2);
    EXPECT_EQ(focus->fileFocus->files, 2);
    EXPECT_EQ(focus->fileFocus->nextLine, 4);
    EXPECT_EQ(focus->fileFocus->nextFile, (RootPath{"r1", "app/old.md"}));

    // The queue of its other candidates comes first, passing over a file focus with no next.
    IndexedItem empty = *TaskList::fileFocus({"r1", "app/new.md"}, 1, snapshot, clock, kUtc);
    // Clearing both fields makes a focus that has nothing to offer, so the queue has to move on to
    // its second entry.
    empty.fileFocus->next.reset();
    empty.fileFocus->nextLine.reset();
    const IndexedItem other = inProject(task("r1", "app/new.md", 1, "fresh #p2"), "app");
    // The same p2 task lost to the p1 task in old.md above; being in the queue is what puts it
    // first now.
    focus = TaskList::projectFocus({"r1", "app"}, {empty, other}, {}, {}, snapshot, clock, kUtc);
    ASSERT_TRUE(focus && focus->fileFocus);
    EXPECT_EQ(focus->fileFocus->nextFile, (RootPath{"r1", "app/new.md"}));
    EXPECT_EQ(focus->fileFocus->nextLine, 2);

    // Nothing open: still a focus, without a next task; an unknown project: none.
    focus = TaskList::projectFocus({"r1", "idle"}, {}, {}, {}, snapshot, clock, kUtc);
    ASSERT_TRUE(focus && focus->fileFocus);
    EXPECT_EQ(focus->fileFocus->open, 0);
    EXPECT_EQ(focus->fileFocus->files, 0);
    EXPECT_EQ(focus->fileFocus->next, std::nullopt);
    EXPECT_FALSE(TaskList::projectFocus({"r1", "gone"}, {}, {}, {}, snapshot, clock, kUtc));
    EXPECT_FALSE(TaskList::isProjectTask(snapshot.items()[2].item));
}

TEST(TaskListBuild, SectionOrderAndPlanPhaseRows)
{
    const support::FixedClock clock(kNow);
    const RootPath app{"R", "app"};
    std::optional<Plan> plan;
    std::vector<IndexedItem> all = list_fixture::read(
        "R", "app/PLAN.md",
        {"# App plan", "", "## Build", "- [ ] build low #p3", "## Ship", "- [ ] ship now #p0"}, app,
        &plan);
    for (const auto& more : {list_fixture::read("R", "app/TODO.md", {"- [ ] tidy #p2"}, app),
                             list_fixture::read("R", "app/NOTES.md", {"note task #todo"}, app)})
        all.insert(all.end(), more.begin(), more.end());
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("R", "/r")});
    snapshot.setProjects({project("R", "app", "app")});
    snapshot.setItems(all);
    // The plan is filled in by the read of PLAN.md through its last argument, so that read must
    // come before this dereference.
    snapshot.setPlans({{RootPath{"R", "app/PLAN.md"}, *plan}});

    TaskList::Request made;
    made.scope = TaskList::Scope::of(app);
    made.now = kNow;
    made.calendar = kUtc;
    // The request holds a pointer, so the clock has to outlive the build.
    made.clock = &clock;
    // Even with a state given for Ship, its p0 row stays below the p3 row of Build.
    made.phaseStates = {{RootPath{"R", "app/PLAN.md"}, {{"Ship", true}}}};
    made.editing = QHash<RootPath, QDateTime>{{{"R", "app/NOTES.md"}, kNow}};
    const TaskList list = TaskList::build(snapshot, made);
    ASSERT_EQ(list.groups.size(), 1u);
    const std::vector<TaskList::Section>& sections = list.groups[0].sections;
    // The plan first; then the edited file before the one that is not.
    EXPECT_EQ(list_fixture::titles(sections), (QStringList{"Plan", "NOTES.md", "TODO.md"}));
    // An earlier phase's row before a later phase's, whatever their priorities.
    EXPECT_EQ(list_fixture::texts(sections[0].rows),
              (QStringList{"build low #p3", "ship now #p0"}));
}
