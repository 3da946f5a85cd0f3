/*
 * Builds task lists from small snapshots held in memory and compares them, mostly as rendered
 * text. One fixture and one fixed noon serve nearly every test: a request is made, altered by a
 * small function, given the address of a fixed clock and passed to TaskList::build. The golden
 * table pins the whole text for each kind of request. The later tests set one build against
 * another: with a stop flag, with a search that matches every row, or with a focus choice handed
 * in through a shared pointer that build may replace.
 */
#include "TaskList/BuildFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace quorlen;
using namespace quorlen::build_fixture;
using namespace Qt::StringLiterals;

namespace {

// Noon on Tuesday 10 March 2026 (UTC).
const QDateTime kNow = at(10, 12);

// The expected texts below depend on the times, tags and texts here, so one changed item can alter
// several rows of the golden table. Two projects lie in one root and notes.md lies outside both,
// which gives the lists four groups: r1/shop, r1/blog, other/#errands and r1/.
IndexSnapshot fixture()
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w", QStringLiteral("Work"))});
    snapshot.setProjects({project("r1", "shop", "shop"), project("r1", "blog", "blog")});
    // With this entry for its tag, "call bob" is listed under other/#errands, while "buy milk"
    // from the same notes.md falls to the root's own group, r1/.
    snapshot.setTagLinks({{"errands", TagLink{TagLink::Unlinked{}}}});
    const auto shop = [](qsizetype line, const QString& text) {
        return inProject(task("r1", "shop/TODO.md", line, text), "shop");
    };
    const auto blog = [](const QString& path, qsizetype line, const QString& text) {
        return inProject(task("r1", path, line, text), "blog");
    };
    // Opening times decide much of what the rows show. "new a" (the 9th, 10:00) and "new b" (the
    // 10th, 08:00) are the two that the today row holds back, while "new c" and "new d", opened
    // later, stay listed. "old thing" finished 120 seconds before now, at 11:58:00, and the rows
    // that list it expect the next clear at 12:03:00, five minutes after the finish.
    snapshot.setItems({
        opened(shop(1, "pay invoice #p2"), at(1, 9)),
        shop(2, "fix cart #p1"),
        shop(3, "ship order #focus"),
        finishedAt(shop(4, "old thing"), kNow.addSecs(-120)),
        opened(shop(5, "new a"), at(9, 10)),
        opened(shop(6, "new b"), at(10, 8)),
        opened(shop(7, "new c"), at(10, 9)),
        opened(shop(8, "new d"), at(10, 10)),
        opened(blog("blog/TODO.md", 1, "write post #p3"), at(10, 11)),
        idea(opened(blog("blog/TODO.md", 2, "tagline"), at(10, 11))),
        blog("blog/TODO.md", 3, "later #snooze/2026-03-12"),
        blog("blog/TODO.md", 4, "woke #snooze/2026-03-10"),
        blog("blog/TESTING.md", 1, "login works #fail"),
        opened(task("r1", "notes.md", 1, "call bob #errands"), at(10, 7)),
        opened(task("r1", "notes.md", 2, "buy milk"), at(1, 9)),
    });
    snapshot.setChanged({{{"r1", "shop/TODO.md"}, at(10, 11, 30)},
                         {{"r1", "blog/TODO.md"}, at(9, 12)},
                         {{"r1", "blog/TESTING.md"}, at(2, 12)},
                         {{"r1", "notes.md"}, at(8, 12)}});
    return snapshot;
}

struct Golden {
    const char* name;
    TaskList::Request request;
    const char* expected;
};

// Fixes the present and uses a UTC calendar, so day borders fall in the same place whatever the
// time zone of the machine. The clock pointer is left for the caller to set, since it must point
// to something that outlives the build.
TaskList::Request request(TaskList::Scope scope, bool ideas = true)
{
    TaskList::Request made;
    made.scope = std::move(scope);
    made.tasks = true;
    made.ideas = ideas;
    made.now = kNow;
    made.calendar = Calendar(QTimeZone::utc());
    return made;
}

TaskList::Request with(TaskList::Request made,
                       const std::function<void(TaskList::Request&)>& change)
{
    change(made);
    return made;
}

}  // namespace

TEST(TaskListBuild, GoldenTable)
{
    const support::FixedClock clock(kNow);
    const IndexSnapshot snapshot = fixture();
    const auto withClock = [&](TaskList::Request made) {
        made.clock = &clock;
        return made;
    };
    // The pick rows matter as much for what is missing as for what is listed. Fresh from the 10th
    // at 00:00 leaves out "new a", opened on the 9th, and gives "new d", "new c", "new b", latest
    // opened first. Stale before the 5th keeps the two opened on the 1st, "pay invoice" and "buy
    // milk". The item snoozed to the 12th shows up under waking alone, while the one snoozed to
    // the 10th has woken and appears in the all, project and unsnoozed rows.
    const std::vector<Golden> table{
        {"today",
         with(request(TaskList::Scope::today(), false),
              [](TaskList::Request& r) { r.budget = TaskList::Budget::today(); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/shop held 2 focus ship order #focus\n"
         "  TODO.md: fix cart #p1, ship order #focus, old thing, new c, new d\n"
         "group r1/blog\n"
         "  TODO.md: write post #p3\n"
         "group other/#errands\n"
         "  notes.md: call bob #errands\n"
         "budgeted call bob #errands, new c, new d, old thing, write post #p3\n"
         "held back new a, new b\n"
         "next clear 10 12:03:00"},
        {"all", request(TaskList::Scope::all()),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/shop focus ship order #focus\n"
         "  TODO.md: fix cart #p1, pay invoice #p2, ship order #focus, old thing, new a, new b, "
         "new c, new d\n"
         "group r1/blog\n"
         "  TODO.md: write post #p3, woke #snooze/2026-03-10, tagline\n"
         "  TESTING.md: login works #fail\n"
         "group other/#errands\n"
         "  notes.md: call bob #errands\n"
         "group r1/\n"
         "  notes.md: buy milk\n"
         "next clear 10 12:03:00"},
        {"project", request(TaskList::Scope::of({"r1", "blog"})),
         "group r1/blog\n"
         "  TODO.md: write post #p3, woke #snooze/2026-03-10, tagline\n"
         "  TESTING.md: login works #fail\n"
         "next clear 10 12:30:00"},
        {"search",
         with(request(TaskList::Scope::today(), false),
              [](TaskList::Request& r) {
                  r.budget = TaskList::Budget::today();
                  // Scope and budget are those of the today row, yet the search finds "buy milk",
                  // which that row leaves out, and the expected text has no budgeted or held back
                  // lines.
                  r.search = SearchQuery(u"milk");
              }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/\n"
         "  notes.md: buy milk\n"
         "next clear 10 12:30:00"},
        {"new",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::fresh(at(10, 0)); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/shop\n"
         "  TODO.md: old thing, new d, new c, new b\n"
         "group r1/blog\n"
         "  TODO.md: write post #p3, tagline\n"
         "group other/#errands\n"
         "  notes.md: call bob #errands\n"
         "next clear 10 12:03:00"},
        {"stale",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::stale(at(5, 0)); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/shop\n"
         "  TODO.md: pay invoice #p2\n"
         "group r1/\n"
         "  notes.md: buy milk"},
        {"waking",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::waking(std::nullopt); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/blog\n"
         "  TODO.md: later #snooze/2026-03-12"},
        {"undated",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::undated(at(5, 0), false); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus"},
        {"top",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::top(); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/shop focus ship order #focus\n"
         "  TODO.md: fix cart #p1"},
        {"unsnoozed",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::unsnoozed(); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/blog\n"
         "  TODO.md: woke #snooze/2026-03-10"},
        {"failed",
         with(request(TaskList::Scope::today()),
              [](TaskList::Request& r) { r.pick = TaskList::Pick::failed(); }),
         "focus ship order #focus in r1/shop\n"
         "queue ship order #focus\n"
         "group r1/blog\n"
         "  TESTING.md: login works #fail"},
    };
    for (const Golden& row : table) {
        const TaskList list = TaskList::build(snapshot, withClock(row.request));
        EXPECT_EQ(render(list).toStdString(), std::string(row.expected)) << row.name;
        EXPECT_TRUE(list.p0.empty()) << row.name;
        // Reads as an implication: stamps may be present where the request has a pick, and a list
        // without one must have none.
        EXPECT_TRUE(list.stamps.isEmpty() || row.request.pick) << row.name;
        EXPECT_EQ(list.quietGroups, 0) << row.name;
        EXPECT_EQ(list.firstQuietGroup, std::nullopt) << row.name;
    }
}

// A build told to stop ends unfinished, for its caller to drop; with the flag down it gives the
// list a build without one gives.
TEST(TaskListBuild, AStopFlagEndsTheBuildOnlyOnceRaised)
{
    const support::FixedClock clock(kNow);
    const IndexSnapshot snapshot = fixture();
    const std::vector<TaskList::Request> requests{
        request(TaskList::Scope::all()),
        with(request(TaskList::Scope::today(), false),
             [](TaskList::Request& r) {
                 r.budget = TaskList::Budget::today();
                 r.search = SearchQuery(u"new");
             }),
        with(request(TaskList::Scope::today()),
             [](TaskList::Request& r) { r.pick = TaskList::Pick::top(); }),
    };
    for (TaskList::Request made : requests) {
        made.clock = &clock;
        const QString whole = render(TaskList::build(snapshot, made));
        // Declared inside the loop, so each request starts with the flag down, and its address
        // stays valid for both builds that read it.
        std::atomic<bool> stop = false;
        made.stop = &stop;
        EXPECT_EQ(render(TaskList::build(snapshot, made)), whole);
        stop = true;
        EXPECT_TRUE(TaskList::build(snapshot, made).groups.empty()) << whole.toStdString();
    }
}

// A long search is cut into sections by more than one thread: its list is the one a build
// without a search gives when every row matches (open rows only, nothing being edited).
TEST(TaskListBuild, ALongSearchListIsTheListEveryRowMatches)
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w", QStringLiteral("Work"))});
    std::vector<ProjectInfo> projects;
    std::vector<IndexedItem> items;
    for (int p = 0; p < 3; ++p) {
        const QString name = QStringLiteral("p%1").arg(p);
        projects.push_back(project("r1", name, name));
        for (int file = 0; file < 30; ++file)
            for (int line = 0; line < 50; ++line)
                items.push_back(inProject(
                    task("r1", QStringLiteral("%1/f%2.md").arg(name).arg(file), line,
                         QStringLiteral("pad %1 %2 #p%3").arg(file).arg(line).arg(line % 4)),
                    name));
    }
    for (int line = 0; line < 40; ++line)
        items.push_back(task("r1", "notes.md", line, QStringLiteral("pad note %1").arg(line)));
    snapshot.setProjects(projects);
    snapshot.setItems(items);

    const TaskList plain = TaskList::build(snapshot, request(TaskList::Scope::all()));
    // Every text starts with "pad", so this search drops nothing, and any difference from the
    // plain list comes from the way it was built.
    const TaskList searched = TaskList::build(
        snapshot, with(request(TaskList::Scope::all()),
                       [](TaskList::Request& r) { r.search = SearchQuery(u"pad"); }));
    ASSERT_EQ(plain.groups.size(), 4u);
    EXPECT_EQ(render(searched), render(plain));
    EXPECT_TRUE(searched.groups == plain.groups);
}

// A focused file outside every project whose tagged line sits in a tag's group, listed before
// its folder's group: the file's focus goes to the folder's group, which holds its other line.
TEST(TaskListBuild, AFocusFileOutsideProjectsFindsItsFolderGroupPastATagGroup)
{
    const support::FixedClock clock(kNow);
    IndexSnapshot snapshot = fixture();
    const RootPath notes{"r1", "notes.md"};
    const auto build = [&](const std::function<void(TaskList::Request&)>& change) {
        TaskList::Request made = request(TaskList::Scope::all());
        made.clock = &clock;
        change(made);
        return TaskList::build(snapshot, made);
    };
    const auto tagGroupFirst = [](const TaskList& list) {
        QStringList titles;
        for (const TaskList::Group& group : list.groups) titles << group.title;
        return titles.indexOf("errands") < titles.indexOf("Work");
    };

    snapshot.setFocusFiles({{notes, 1}});
    const TaskList focused = build([](TaskList::Request&) {});
    // Without the tag's group in front of the folder's group the case under test would not arise,
    // so this stops the test rather than let it pass for nothing.
    ASSERT_TRUE(tagGroupFirst(focused)) << render(focused).toStdString();
    ASSERT_TRUE(focused.focus && focused.focus->fileFocus) << render(focused).toStdString();
    EXPECT_EQ(focused.focus->item.path, "notes.md");

    // With the snapshot's focus files cleared, the request's kept files are what can still put the
    // focus on notes.md.
    snapshot.setFocusFiles({});
    const TaskList kept = build([&](TaskList::Request& r) { r.kept.files = {notes}; });
    ASSERT_TRUE(kept.focus && kept.focus->fileFocus) << render(kept).toStdString();
    EXPECT_EQ(kept.focus->item.path, "notes.md");
    EXPECT_EQ(kept.focusGroup, focused.focusGroup);
}

// The focus stage a build chose, taken over by builds of the same request with another search,
// gives the very list those builds give choosing for themselves: focus, queue, offers, groups.
TEST(TaskListBuild, ATakenOverFocusGivesTheListOfItsOwnChoice)
{
    const support::FixedClock clock(kNow);
    IndexSnapshot snapshot = fixture();
    snapshot.setFocusFiles({{{"r1", "notes.md"}, 1}});
    // Repeats the fixture's item with the same root, path, line, text and project, so that its key
    // stands for that very task when it is skipped or put off.
    const IndexedItem order = inProject(task("r1", "shop/TODO.md", 3, "ship order #focus"), "shop");
    const IndexedItem old =
        finishedAt(inProject(task("r1", "shop/TODO.md", 4, "old thing"), "shop"), kNow);
    const std::vector<std::pair<const char*, TaskList::Request>> requests{
        {"today", with(request(TaskList::Scope::today(), false),
                       [](TaskList::Request& r) { r.budget = TaskList::Budget::today(); })},
        {"all", request(TaskList::Scope::all())},
        {"project", request(TaskList::Scope::of({"r1", "shop"}))},
        {"kept file", with(request(TaskList::Scope::all()),
                           [](TaskList::Request& r) {
                               r.kept.files = {{"r1", "blog/TODO.md"}};
                           })},
        {"skipped", with(request(TaskList::Scope::today()),
                         [&](TaskList::Request& r) { r.skipped = {TaskList::key(order)}; })},
        {"not now", with(request(TaskList::Scope::all()),
                         [&](TaskList::Request& r) { r.notNow = {TaskList::key(order)}; })},
        {"offer",
         with(request(TaskList::Scope::all()), [&](TaskList::Request& r) { r.finished = old; })},
    };
    const std::vector<QString> searches{QString(), u"order"_s, u"new"_s, u"bob"_s, u"zzz"_s};
    for (auto [name, made] : requests) {
        made.clock = &clock;
        // Starts out null and is filled by the build below, whose list is thrown away: what counts
        // is the choice it hands out, made before any search is set.
        std::shared_ptr<const TaskList::Focused> chosen;
        (void)TaskList::build(snapshot, made, chosen);
        ASSERT_TRUE(chosen) << name;
        for (const QString& text : searches) {
            made.search = SearchQuery(text);
            const TaskList own = TaskList::build(snapshot, made);
            // A copy of the pointer goes in, because build may put another choice in its place,
            // and chosen must stay as the reference for the next search.
            std::shared_ptr<const TaskList::Focused> taken = chosen;
            const TaskList list = TaskList::build(snapshot, made, taken);
            EXPECT_EQ(render(list).toStdString(), render(own).toStdString())
                << name << " / " << text.toStdString();
            EXPECT_TRUE(list == own) << name << " / " << text.toStdString();
            // The same pointer coming back shows that the choice was used; equal lists alone would
            // also result from choosing again.
            EXPECT_EQ(taken, chosen) << name;
        }
    }
}

// A choice made over another snapshot, or on another day, is not taken over; a pick's build
// hands none out.
TEST(TaskListBuild, AFocusChosenElsewhereIsChosenAgain)
{
    const support::FixedClock clock(kNow);
    IndexSnapshot first = fixture();
    // The two snapshots get different generations, 1 and 2, and the second also has a focus file,
    // so a choice wrongly kept would show in the list as well as in the pointer.
    first.setGeneration(1);
    TaskList::Request made = request(TaskList::Scope::all());
    made.clock = &clock;
    std::shared_ptr<const TaskList::Focused> chosen;
    ASSERT_TRUE(TaskList::build(first, made, chosen).focus);

    IndexSnapshot next = fixture();
    next.setGeneration(2);
    next.setFocusFiles({{{"r1", "notes.md"}, 1}});
    std::shared_ptr<const TaskList::Focused> taken = chosen;
    EXPECT_EQ(render(TaskList::build(next, made, taken)), render(TaskList::build(next, made)));
    EXPECT_NE(taken, chosen);

    const support::FixedClock tomorrow(kNow.addDays(1));
    TaskList::Request later = made;
    // Request and clock move on by one day together, while the snapshot stays the first one; the
    // day alone must be enough to reject the choice.
    later.now = kNow.addDays(1);
    later.clock = &tomorrow;
    taken = chosen;
    EXPECT_EQ(render(TaskList::build(first, later, taken)), render(TaskList::build(first, later)));
    EXPECT_NE(taken, chosen);

    made.pick = TaskList::Pick::top();
    taken = chosen;
    EXPECT_EQ(render(TaskList::build(first, made, taken)), render(TaskList::build(first, made)));
    // For a pick the pointer comes back null rather than untouched, so a caller is not left
    // holding the choice it handed in.
    EXPECT_EQ(taken, nullptr);
}
