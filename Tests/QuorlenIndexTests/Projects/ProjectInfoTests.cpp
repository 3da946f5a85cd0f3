/*
 * Checks how a stored project row becomes a ProjectInfo and what is then worked out across a whole
 * list. Rows built by row are turned into projects by make and handed together to settle, which
 * fills in parent, ownership and promotion in place. The expectations read the list back by index,
 * so its order matters. Remote owners come from ownerOf, passed in as a function, so the rules
 * here depend on no real hosting service.
 */
#include "Projects/ProjectInfo.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Owners of hosted remotes in these tests: "host:owner/name"; anything else is a local path.
std::optional<QString> ownerOf(const QString& remote)
{
    if (!remote.startsWith("host:")) return std::nullopt;
    // Owners are compared in lower case: "host:Me/b" loses its five-character prefix, gives "Me"
    // and returns "me", which then equals the owner of "host:me/a".
    return remote.mid(5).section('/', 0, 0).toLower();
}

IndexSettings settings(QHash<RootPath, bool> ownership = {})
{
    return IndexSettings({}, true, 30, {}, std::move(ownership),
                         IndexSettings::defaultReferenceFile, false, IndexSettings::defaultNotSites,
                         {}, {}, {});
}

ProjectRecord row(const QString& path, QStringList signalNames,
                  std::optional<QString> remote = std::nullopt, qint64 localCommits = 0)
{
    ProjectRecord record;
    record.rootID = "R";
    record.path = path;
    record.name = path.isEmpty() ? "Root" : path.section('/', -1);
    record.signalNames = std::move(signalNames);
    record.remote = std::move(remote);
    if (localCommits > 0) record.localCommits = localCommits;
    return record;
}

}  // namespace

TEST(Ownership, Inference)
{
    using O = Ownership;
    struct Case {
        std::optional<QString> remote;
        std::optional<QString> parent;
        qint64 local;
        Ownership expected;
    };
    // No remote, or a remote of the parent's owner, makes a project the user's. Otherwise local
    // commits decide: two of them turn a remote of "them" into CommitsHere{2}, while zero leaves
    // OtherOwner. A parent remote that is missing or a local path has no owner to match, so even
    // "host:me/b" falls through to the commit count.
    const Case cases[] = {
        {std::nullopt, "host:me/a", 0, {true, O::NoRemote{}, false}},
        {"host:Me/b", "host:me/a", 0, {true, O::SameOwner{"me"}, false}},
        {"host:them/b", "host:me/a", 2, {true, O::CommitsHere{2}, false}},
        {"host:them/b", "host:me/a", 0, {false, O::OtherOwner{"them"}, false}},
        {"/srv/git/b", "host:me/a", 0, {false, O::OtherOwner{std::nullopt}, false}},
        {"/srv/git/b", "host:me/a", 1, {true, O::CommitsHere{1}, false}},
        {"host:me/b", std::nullopt, 0, {false, O::OtherOwner{"me"}, false}},
        {"host:me/b", "/srv/a", 3, {true, O::CommitsHere{3}, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ownership::infer(c.remote, c.parent, c.local, ownerOf), c.expected)
            << c.remote.value_or("-").toStdString();
}

TEST(ProjectInfo, SettlesParentsOwnershipAndPromotion)
{
    std::vector<ProjectInfo> projects{
        ProjectInfo::make(row("", {"git"}, "host:me/root"), std::nullopt, {}),
        ProjectInfo::make(row("a", {"git", "bogus"}, "host:me/a"), "Alpha", {"Old"}),
        ProjectInfo::make(row("a/b/c", {"git"}, "host:them/c"), std::nullopt, {}),
        ProjectInfo::make(row("d", {"promoted"}), std::nullopt, {}),
        ProjectInfo::make(row("e", {"promoted"}), std::nullopt, {}),
        ProjectInfo::make(row("f", {"git"}, "host:them/f"), std::nullopt, {}),
    };
    // Shares the empty path with projects[0] but lies under root "S", so neither may become the
    // other's parent.
    ProjectInfo other = ProjectInfo::make(row("", {"git"}), std::nullopt, {});
    other.ref.root = "S";
    projects.push_back(other);

    const QHash<RootPath, bool> overrides{
        {{"R", ""}, false},      // a top-level project is always the user's
        {{"R", "a"}, true},      // equal to the inferred value: not overridden
        {{"R", "a/b/c"}, true},  // reverses the inference
    };
    // "d" is in both sets and "e" only in the second: the first set alone gives promotedInConfig,
    // and being in it takes away canStopPromotion.
    ProjectInfo::Promotions promotions{{{"R", "d"}}, {{"R", "d"}, {"R", "e"}}};
    ProjectInfo::settle(projects, settings(overrides), promotions, ownerOf);

    EXPECT_EQ(projects[1].project.name, "Alpha");
    EXPECT_EQ(projects[1].project.folderName, "a");
    EXPECT_EQ(projects[1].project.earlierNames, QStringList{"Old"});
    // The unknown signal name "bogus" is dropped and the rest of the row still counts.
    EXPECT_EQ(projects[1].project.signalSet, std::set{Project::Signal::git});

    EXPECT_EQ(projects[0].parent, std::nullopt);
    EXPECT_EQ(projects[0].ownership, Ownership::top);
    EXPECT_EQ(projects[1].parent, (RootPath{"R", ""}));
    EXPECT_EQ(projects[1].ownership, (Ownership{true, Ownership::SameOwner{"me"}, false}));
    // The list has no project at "a/b", so the nearest listed ancestor, "a", is the parent.
    EXPECT_EQ(projects[2].parent, (RootPath{"R", "a"}));
    // The override changes the answer but keeps the inferred reason; the last flag records that
    // the two differ.
    EXPECT_EQ(projects[2].ownership, (Ownership{true, Ownership::OtherOwner{"them"}, true}));
    EXPECT_TRUE(projects[2].isYours());
    EXPECT_FALSE(projects[5].isYours());
    EXPECT_EQ(projects[6].parent, std::nullopt);

    EXPECT_TRUE(projects[3].promotedInConfig);
    EXPECT_FALSE(projects[3].canStopPromotion);
    EXPECT_FALSE(projects[4].promotedInConfig);
    EXPECT_TRUE(projects[4].canStopPromotion);
    EXPECT_FALSE(projects[1].canStopPromotion);
}

TEST(ProjectInfo, OverrideOfFalseOnSameOwner)
{
    std::vector<ProjectInfo> projects{
        ProjectInfo::make(row("", {"git"}, "host:me/root"), std::nullopt, {}),
        ProjectInfo::make(row("a", {"git"}, "host:me/a"), std::nullopt, {}),
    };
    ProjectInfo::settle(projects, settings({{{"R", "a"}, false}}), {}, ownerOf);
    EXPECT_EQ(projects[1].ownership, (Ownership{false, Ownership::SameOwner{"me"}, true}));
}

TEST(ProjectInfo, GitFactsFromTheRow)
{
    ProjectRecord record = row("a", {"git"});
    record.commits = {1'700'000'000.5};
    record.started = 1'600'000'000;
    record.branch = "main";
    const ProjectInfo info = ProjectInfo::make(record, std::nullopt, {});
    ASSERT_EQ(info.commits.size(), 1u);
    // The fraction of a second must survive: .5 becomes 500 milliseconds.
    EXPECT_EQ(info.commits[0].toMSecsSinceEpoch(), 1'700'000'000'500);
    EXPECT_EQ(info.started->toSecsSinceEpoch(), 1'600'000'000);
    EXPECT_EQ(info.localCommits, 0);
    EXPECT_EQ(info.branch, "main");
}

TEST(ProjectInfo, NameOrder)
{
    // Runs of digits compare as numbers, as plain character order would put "10" before "2".
    EXPECT_TRUE(ProjectInfo::nameOrder(u"Project 2", u"Project 10"));
    EXPECT_FALSE(ProjectInfo::nameOrder(u"Project 10", u"Project 2"));
    EXPECT_TRUE(ProjectInfo::nameOrder(u"apple", u"Banana"));
    EXPECT_TRUE(ProjectInfo::nameOrder(u"Work", u"Work/Site"));
    // Neither name comes before the other, so the empty segment counts for nothing and the two
    // rank as equal.
    EXPECT_FALSE(ProjectInfo::nameOrder(u"a//b", u"a/b"));
    EXPECT_FALSE(ProjectInfo::nameOrder(u"a/b", u"a//b"));
    EXPECT_FALSE(ProjectInfo::nameOrder(u"Same", u"same"));
}

TEST(ProjectInfo, NestedName)
{
    EXPECT_EQ(ProjectInfo::nestedName("Site", u"work/site", "Work", u"work"), "Work/Site");
    EXPECT_EQ(ProjectInfo::nestedName("Site", u"work/a/site", "Work", u"work"), "Work/a/Site");
    // Below "work" the folders in between are "a" and "b"; with more than one, only the last
    // stays, behind an ellipsis.
    EXPECT_EQ(ProjectInfo::nestedName("Site", u"work/a/b/site", "Work", u"work"),
              QString::fromUtf8("Work/\u2026/b/Site"));
    EXPECT_EQ(ProjectInfo::nestedName("Site", u"a/b/c/site", "Work", u""),
              QString::fromUtf8("Work/\u2026/c/Site"));
}
