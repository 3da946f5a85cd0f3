/*
 * Checks how the items of a snapshot are shared out among projects, tags and folders, and how
 * projects are ordered, named and searched. A common fixture serves the main placement and naming
 * checks, while smaller snapshots isolate single rules. Projects are put in board order first, and
 * the placed shares and the offered scopes follow that order. Some results are kept in the
 * snapshot, so repeated calls are expected to return the same one.
 */
#include "TaskList/TaskList.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;
using quorlen::support::FixedClock;

namespace {

TagLink matched(const QString& root, const QString& path)
{
    return TagLink{TagLink::Matched{{root, path}}};
}

// Two watched folders, "Work" (given name) and "Home" (its folder's name); a project "shop"
// with children "api" and "web" and a grandchild "admin"; a child whose parent is no project;
// two projects named "Site".
IndexSnapshot fixture()
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/data/work", "Work"), folder("r2", "/data/Home")});
    // The projects are listed out of order, with admin ahead of both projects above it, so the
    // expected board order cannot come from the input order.
    snapshot.setProjects({project("r1", "shop/web/admin", "admin", "shop/web"),
                          project("r1", "shop", "shop"), project("r2", "site", "Site"),
                          project("r1", "shop/web", "web", "shop"),
                          project("r1", "gone/lost", "lost", "gone"), project("r1", "beta", "beta"),
                          project("r1", "site", "Site"), project("r1", "shop/api", "api", "shop")});
    // Becomes index 3 of the items. Its kind keeps it out of shop's share, which holds just 0 and
    // 6.
    auto principle = inProject(task("r1", "shop/a.md", 2, "never list"), "shop");
    principle.item.kind = ItemKind::principle;
    // The tests refer to these items by position. Index 4 lies in site but its tag leads to beta,
    // index 5 has the unknown root r9 and lands nowhere, and index 6 carries its focus tag outside
    // its own text.
    snapshot.setItems({
        inProject(task("r1", "shop/a.md", 1, "fix cart #focus"), "shop"),
        task("r1", "notes.md", 1, "buy milk #errands"),
        task("r1", "loose.md", 1, "loose task"),
        principle,
        inProject(task("r2", "site/a.md", 1, "for beta #beta #focus"), "site"),
        task("r9", "x.md", 1, "nowhere"),
        inProject(task("r1", "shop/a.md", 5, "inherited", "#focus"), "shop"),
    });
    // An unlinked tag gets a share of its own, titled "#errands". A matched tag sends its items to
    // the project it points to.
    snapshot.setTagLinks(
        {{"errands", TagLink{TagLink::Unlinked{}}}, {"beta", matched("r1", "beta")}});
    snapshot.setChanged({{RootPath{"r1", "shop/a.md"}, noon(3)}});
    return snapshot;
}

QStringList titles(const std::vector<TaskList::Placed>& placed)
{
    QStringList result;
    for (const TaskList::Placed& share : placed) result.append(share.title);
    return result;
}

QStringList texts(const std::vector<IndexedItem>& items)
{
    QStringList result;
    for (const IndexedItem& item : items) result.append(item.item.anchor.text);
    return result;
}

}  // namespace

TEST(TaskListPlacement, TodayPlacesProjectsInBoardOrderThenTagsThenFolders)
{
    const IndexSnapshot snapshot = fixture();
    const FixedClock clock(noon());
    const auto placed = TaskList::placed(snapshot, TaskList::Scope::today(), clock, Calendar());
    // Projects get a share even without items, as lost and api do. A folder with no loose items,
    // here Home, gets none.
    EXPECT_EQ(titles(*placed), (QStringList{"beta", "lost", "shop", "api", "web", "admin", "Site",
                                            "Site", "#errands", "Work"}));
    const TaskList::Placed& beta = (*placed)[0];
    // This item lies in the site project of r2 and arrives through its tag. It is listed in both
    // shares but can be focused in just one.
    EXPECT_EQ(texts(beta.items), QStringList{"for beta #beta #focus"});
    EXPECT_EQ(texts(beta.focusable), QStringList{"for beta #beta #focus"});
    const TaskList::Placed& shop = (*placed)[2];
    EXPECT_EQ(shop.indices, (std::vector<qsizetype>{0, 6}));
    // "inherited" belongs to shop but is not focusable there, as its #focus is not part of its own
    // text.
    EXPECT_EQ(texts(shop.focusable), QStringList{"fix cart #focus"});
    EXPECT_EQ(shop.activity, noon(3));
    const TaskList::Placed& siteHome = (*placed)[7];
    // Both Site shares have the same title, so the root is what tells r1 at position 6 from r2 at
    // position 7.
    EXPECT_EQ(siteHome.project, (RootPath{"r2", "site"}));
    EXPECT_EQ(texts(siteHome.items), QStringList{"for beta #beta #focus"});
    EXPECT_TRUE(siteHome.focusable.empty());  // its tag gives it to beta
    EXPECT_EQ((*placed)[8].indices, std::vector<qsizetype>{1});
    // An empty path stands for the watched folder itself.
    EXPECT_EQ((*placed)[9].folder, (RootPath{"r1", ""}));
    EXPECT_EQ((*placed)[9].indices, std::vector<qsizetype>{2});

    // Placed once per snapshot; a project scope gets only its own share.
    EXPECT_EQ(TaskList::placed(snapshot, TaskList::Scope::all(), clock, Calendar()), placed);
    // The scope covers the project alone: shop's children api and web are not included.
    EXPECT_EQ(
        titles(*TaskList::placed(snapshot, TaskList::Scope::of({"r1", "shop"}), clock, Calendar())),
        QStringList{"shop"});
    // "gone" is named as the parent of lost but is no project, which gives an empty list that can
    // still be dereferenced.
    EXPECT_TRUE(TaskList::placed(snapshot, TaskList::Scope::of({"r1", "gone"}), clock, Calendar())
                    ->empty());
}

TEST(TaskListPlacement, BoardOrder)
{
    // Names compare without regard to case and with numbers by value, so "alpha 9" comes before
    // "alpha 10". Equal names fall back to the root, r1 before r2.
    const struct {
        std::vector<ProjectInfo> projects;
        QStringList expected;
    } cases[] = {
        {{project("r1", "b", "beta"), project("r1", "a", "Alpha"), project("r1", "c", "alpha 10"),
          project("r1", "d", "alpha 9")},
         {"Alpha", "alpha 9", "alpha 10", "beta"}},
        {{project("r2", "n", "Notes"), project("r1", "n", "Notes")}, {"Notes@r1", "Notes@r2"}},
        // A parent cycle cannot loop and loses nobody.
        {{project("r1", "x", "x", "y"), project("r1", "y", "y", "x"), project("r1", "a", "a")},
         {"a", "x", "y"}},
    };
    for (const auto& c : cases) {
        QStringList names;
        // Two equal names would hide a wrong order, so the root is appended wherever the expected
        // names use the @ form.
        for (const ProjectInfo& info : TaskList::ordered(c.projects))
            names.append(c.expected.front().contains(u'@')
                             ? info.project.name + u'@' + info.ref.root
                             : info.project.name);
        EXPECT_EQ(names, c.expected);
    }
    IndexSnapshot snapshot = fixture();
    // Compares addresses and not contents: the second call must return the list kept in the
    // snapshot rather than build another.
    EXPECT_EQ(&TaskList::projects(snapshot), &TaskList::projects(snapshot));
    snapshot.warm(TaskList::builders());
    EXPECT_TRUE(snapshot.built().ordered);
    EXPECT_TRUE(snapshot.built().search);
}

TEST(TaskListScopes, NamesAndClashes)
{
    QStringList names;
    for (const auto& [name, scope] : TaskList::scopes(fixture())) names.append(name);
    // A child is named with its direct parent alone, hence "web/admin" and not "shop/web/admin".
    // The parent of lost is no project, so its name stands bare. The two Sites are told apart by
    // the label of their watched folder.
    EXPECT_EQ(names, (QStringList{"beta", "lost", "shop", "shop/api", "shop/web", "web/admin",
                                  "Site (Work)", "Site (Home)"}));

    const auto vault = [](const QString& root, const QString& path, const QString& name) {
        ProjectInfo info = project(root, path, name);
        info.project.signalSet = {Project::Signal::vault};
        return info;
    };
    // A lone vault among equal names takes the vault label and the other stays bare. If both are
    // vaults, the folder labels decide. A project in a subfolder adds the path that leads to it,
    // so "x/Site" in A is labelled "A/x".
    const struct {
        std::vector<ProjectInfo> projects;
        QStringList expected;
    } cases[] = {
        {{vault("A", "n", "Notes"), project("B", "m", "Notes")}, {"Notes (vault)", "Notes"}},
        {{vault("A", "n", "Notes"), vault("B", "n", "Notes")}, {"Notes (A)", "Notes (B)"}},
        {{project("A", "x/Site", "Site"), project("B", "", "Site")}, {"Site (A/x)", "Site (B)"}},
    };
    for (const auto& c : cases) {
        IndexSnapshot snapshot;
        snapshot.setRoots({folder("A", "/data/A")});  // "B" is gone: its raw id labels it
        snapshot.setProjects(c.projects);
        QStringList got;
        for (const auto& [name, scope] : TaskList::scopes(snapshot)) got.append(name);
        EXPECT_EQ(got, c.expected);
    }

    // Not the user's and only tagged from elsewhere: not offered.
    IndexSnapshot snapshot;
    ProjectInfo theirs = project("A", "lib", "lib");
    theirs.ownership.isYours = false;
    snapshot.setProjects({theirs});
    // The item lies outside lib and its tag does match, so the empty result comes from ownership
    // and not from a failed link.
    snapshot.setItems({task("A", "x.md", 1, "see #lib")});
    snapshot.setTagLinks({{"lib", matched("A", "lib")}});
    EXPECT_TRUE(TaskList::scopes(snapshot).empty());
}

TEST(TaskListScopes, FormerNamesAndActivity)
{
    IndexSnapshot snapshot;
    ProjectInfo app = project("A", "app", "App");
    app.project.earlierNames = {"Old", "Shared"};
    ProjectInfo tool = project("A", "tool", "Tool");
    tool.project.earlierNames = {"shared"};
    snapshot.setProjects({app, tool});
    // Former names match without regard to case: "old" finds "Old".
    EXPECT_EQ(TaskList::formerScope("old", snapshot), (RootPath{"A", "app"}));
    // "App" is a current name, and this lookup answers for earlier ones.
    EXPECT_EQ(TaskList::formerScope("App", snapshot), std::nullopt);
    // Two projects claim this name, one as "Shared" and one as "shared", so it is ambiguous and
    // gives no scope.
    EXPECT_EQ(TaskList::formerScope("Shared", snapshot), std::nullopt);

    snapshot.setChanged({{RootPath{"A", "a.md"}, noon(1)}, {RootPath{"A", "b.md"}, noon(4)}});
    // The latest date among the items' files wins, whatever the order of the items.
    EXPECT_EQ(TaskList::activity({task("A", "a.md", 1, "x"), task("A", "b.md", 1, "y")}, snapshot),
              noon(4));
    EXPECT_EQ(TaskList::activity({task("A", "c.md", 1, "x")}, snapshot), std::nullopt);
}

TEST(TaskListSearch, EntriesCarryHeadingsAndFileNames)
{
    IndexedItem heading = task("r1", "notes/a.md", 1, "Groceries #shop");
    heading.item.source = ItemSource::taggedHeading();
    heading.item.childLines = {2};
    IndexedItem child = task("r1", "notes/a.md", 2, "apples");
    child.item.source = ItemSource::sectionChild();
    IndexedItem under = task("r1", "notes/b.md", 4, "pears");
    under.item.section = "Market";
    const std::vector<TaskList::SearchEntry> entries =
        TaskList::searchFields({heading, child, under});
    // Three items give two entries, because the heading gets none of its own. The index still
    // counts in the input, so the first entry has 1 and not 0.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].index, 1);
    EXPECT_EQ(entries[0].place, (TaskList::Place{{"r1", "notes/a.md"}, 2}));
    const auto matches = [&](size_t at, const char* text) {
        return SearchQuery(QString::fromUtf8(text)).matches(entries[at].haystack);
    };
    // The two words come from different items, one from the heading and one from its child.
    EXPECT_TRUE(matches(0, "groceries apples"));
    EXPECT_TRUE(matches(1, "market pears"));
    // The file name is searchable although it occurs in no item text.
    EXPECT_TRUE(matches(1, "b.md"));
    // A heading reaches its own children and not items of another file.
    EXPECT_FALSE(matches(1, "groceries"));
}
