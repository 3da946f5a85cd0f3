/*
 * Checks how folder records turn into projects and suggestions. Markers give a folder its signals,
 * and detection combines these with promoted paths, known sites and the patterns for fixture
 * folders to sort folders into projects, nested sites and fixtures. Suggestions then take plan
 * files, chapter counts, declaring notes and the nested sites as reasons to offer a folder. Most
 * cases are tables of small folder trees under one root, "R", compared with the full expected
 * result, so an extra entry fails as surely as a missing one.
 */
#include "Projects/ProjectDetector.h"
#include "Store/IndexSettings.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Signal = Project::Signal;

namespace {

FolderRecord folder(const QString& path, QStringList markers = {}, qint64 chapters = 0)
{
    FolderRecord record;
    record.rootID = "R";
    record.path = path;
    record.markers = std::move(markers);
    record.chapterFiles = chapters;
    return record;
}

// "path:signals" for each project, in order.
QStringList summary(const std::vector<Project>& projects)
{
    QStringList result;
    for (const Project& project : projects) {
        QStringList names;
        for (Signal signal : project.signalSet) names.append(toRaw(signal));
        result.append(project.path + ":" + names.join(","));
    }
    return result;
}

}  // namespace

TEST(ProjectDetector, SignalsFromMarkers)
{
    struct Case {
        QStringList markers;
        QStringList config;
        std::set<Signal> expected;
    };
    // "config.toml" is too common a name to prove a Hugo site by itself: it needs a companion such
    // as "themes", or to lie in the config folder, the second list. Names are matched with their
    // case, so "Hugo.toml" gives nothing.
    const Case cases[] = {
        {{".git"}, {}, {Signal::git}},
        {{".obsidian", ".git"}, {}, {Signal::git, Signal::vault}},
        {{"config.toml"}, {}, {}},
        {{"config.toml", "themes"}, {}, {Signal::hugo}},
        {{"hugo.yaml"}, {}, {Signal::hugo}},
        {{}, {"config.toml"}, {Signal::hugo}},
        {{}, {"hugo.json"}, {Signal::hugo}},
        {{"Hugo.toml"}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectDetector::signalsOf(c.markers, c.config), c.expected)
            << c.markers.join(",").toStdString();
}

TEST(ProjectDetector, SignalsOfFolders)
{
    // A folder is also judged by the config folders beneath it: "s" has a bare "config.toml", but
    // "s/config/_default" makes it a Hugo site, and the top folder has no markers of its own and
    // gets its signal from "config". Were the second record of "s" merged in, git would appear
    // there too.
    const auto markers = ProjectDetector::markersByFolder({
        folder("site/config", {".git", "config.toml"}), folder("config", {"hugo.toml"}),
        folder("s", {"config.toml"}), folder("s/config/_default", {"hugo.toml"}), folder("", {}),
        folder("config/_default", {"config.yaml"}),
        folder("s", {".git"}),  // a second record of a path is passed over
    });
    EXPECT_EQ(ProjectDetector::signalsOf(QString("site/config"), markers), std::set{Signal::git});
    EXPECT_EQ(ProjectDetector::signalsOf(QString("config"), markers), std::set{Signal::hugo});
    EXPECT_EQ(ProjectDetector::signalsOf(QString("s"), markers), std::set{Signal::hugo});
    EXPECT_EQ(ProjectDetector::signalsOf(QString(""), markers), std::set{Signal::hugo});
    EXPECT_TRUE(ProjectDetector::signalsOf(QString("missing"), markers).empty());
}

TEST(ProjectDetector, NotSiteGlobs)
{
    std::vector<QString> patterns;
    for (const Glob& glob : ProjectDetector::notSiteGlobs(IndexSettings::defaultNotSites))
        patterns.push_back(glob.pattern);
    EXPECT_EQ(patterns, (std::vector<QString>{"exampleSite", "tests", "test", "testdata",
                                              "fixtures", "**/themes/*"}));
    // Spaces, tabs and outer slashes are stripped, and entries left empty are dropped, so two of
    // the four remain. The line break in the last entry is kept.
    const auto odd = ProjectDetector::notSiteGlobs({"  /docs/site/\t", "/", "  ", "a\n"});
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].pattern, "**/docs/site");
    EXPECT_EQ(odd[1].pattern, "a\n");

    const auto globs = ProjectDetector::notSiteGlobs(IndexSettings::defaultNotSites);
    EXPECT_TRUE(ProjectDetector::isFixture("site/themes/blue/exampleSite", "site", globs));
    // The folder "site" matches no pattern itself; the "tests" above it, still inside the project,
    // is enough.
    EXPECT_TRUE(ProjectDetector::isFixture("p/tests/site", "p", globs));
    EXPECT_FALSE(ProjectDetector::isFixture("p/blog", "p", globs));
    EXPECT_FALSE(ProjectDetector::isFixture("p/tests/site", "p", {}));
    // Only the part inside the project is tested.
    EXPECT_FALSE(ProjectDetector::isFixture("tests/p/blog", "tests/p", globs));
}

TEST(ProjectDetector, Detection)
{
    struct Case {
        const char* name;
        std::vector<FolderRecord> folders;
        QSet<QString> promoted;
        bool microsites;
        QSet<QString> sites;
        QStringList projects;
        std::map<QString, QString> nested;
        std::map<QString, QString> fixtures;
    };
    // Shared by two rows that differ in the microsites switch, so the results show what the switch
    // does. "proj/notes" is a vault without a site and appears in neither result.
    const std::vector<FolderRecord> gitWithSite{
        folder("", {}),
        folder("proj", {".git", "README.md"}),
        folder("proj/blog", {"hugo.toml", "content"}),
        folder("proj/themes/x/exampleSite", {"config.toml", "content"}),
        folder("proj/notes", {".obsidian"}),
        folder("proj/both", {".obsidian", "hugo.toml"}),
        folder("proj/jekyll", {"_config.yml"}),
    };
    // With microsites off, Hugo sites inside a project are listed as nested under it; switched on,
    // they become projects, except those matching a fixture pattern. A git repository or a
    // promoted folder is a project even inside another, but the promoted "zzz" has no record and
    // is ignored. A site of another system becomes a project inside "proj", while "j", outside any
    // project, does not.
    const Case cases[] = {
        {"root repository first",
         {folder("a", {".git"}), folder("", {".git"}), folder("b", {"hugo.toml"})},
         {},
         false,
         {},
         {":git", "a:git"},
         {{"b", ""}},
         {}},
        {"hugo site inside a project, microsites off",
         gitWithSite,
         {},
         false,
         {"proj/jekyll"},
         {"proj:git"},
         {{"proj/blog", "proj"}, {"proj/both", "proj"}, {"proj/themes/x/exampleSite", "proj"}},
         {}},
        {"hugo site inside a project, microsites on",
         gitWithSite,
         {},
         true,
         {"proj/jekyll"},
         {"proj:git", "proj/blog:hugo", "proj/both:hugo,vault", "proj/jekyll:site"},
         {},
         {{"proj/themes/x/exampleSite", "proj"}}},
        {"git inside git, promoted anywhere, promoted without record",
         {folder("a", {".git"}), folder("a/b", {".git"}), folder("a/c"), folder("d", {"hugo.toml"}),
          folder("d/e", {"hugo.toml"})},
         {"a/c", "zzz"},
         false,
         {},
         {"a:git", "a/b:git", "a/c:promoted", "d:hugo"},
         {{"d/e", "d"}},
         {}},
        {"site of another system outside projects",
         {folder("j"), folder("v", {".obsidian"})},
         {},
         true,
         {"j"},
         {"v:vault"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        // The folders may come in any order: the first row passes "a" before the top folder, and
        // the result is expected by path.
        const auto result = ProjectDetector::detect(c.folders, c.promoted, "Root", c.microsites,
                                                    IndexSettings::defaultNotSites, c.sites);
        EXPECT_EQ(summary(result.projects), c.projects) << c.name;
        EXPECT_EQ(result.nested, c.nested) << c.name;
        EXPECT_EQ(result.fixtures, c.fixtures) << c.name;
    }
}

TEST(ProjectDetector, ProjectNames)
{
    // The top folder has no name in its path, so it takes the one passed in; "work/blog" takes its
    // last part. Microsites are on, otherwise the blog would be nested in the top project.
    const auto result = ProjectDetector::detect(
        {folder("", {".git"}), folder("work/blog", {"hugo.toml"})}, {}, "Home", true, {}, {});
    ASSERT_EQ(result.projects.size(), 2u);
    EXPECT_EQ(result.projects[0].name, "Home");
    EXPECT_EQ(result.projects[0].folderName, "Home");
    EXPECT_EQ(result.projects[1].name, "blog");
    EXPECT_TRUE(result.projects[1].earlierNames.isEmpty());
}

TEST(ProjectDetector, Suggestions)
{
    using S = ProjectSuggestion;
    // "book" holds two spellings of the plan file but gets one reason for them. Four chapter files
    // are a reason, two are not, as "draft" and "few" show. "proj/ch" has three but lies inside a
    // project, so it is not offered.
    const std::vector<FolderRecord> folders{
        folder("book", {"plan.md", "PLAN.md"}, 4),
        folder("draft", {"PLAN.md"}, 2),
        folder("proj/ch", {}, 3),
        folder("proj/blog", {"PLAN.md"}),
        folder("few", {}, 2),
    };
    FileRecord note;
    note.rootID = "R";
    note.path = "essay/a.md";
    note.declaresProject = true;
    FileRecord second = note;
    second.path = "essay/b.md";
    FileRecord inside = note;
    inside.path = "proj/x/c.md";
    // The second project is the top folder of another root and must not silence anything in "R".
    const std::vector<RootPath> projects{{"R", "proj"}, {"Other", ""}};
    const auto result = ProjectDetector::suggestions("R", folders, {note, second, inside}, projects,
                                                     {{"proj/blog", "proj"}});
    // Ordered by path. "essay" has no folder record and is found through its notes, one reason for
    // each, while "proj/blog" is offered for its nesting alone, its plan file being inside a
    // project.
    const std::vector<ProjectSuggestion> expected{
        {{"R", "book"}, {S::PlanFile{}, S::ChapterFiles{4}}},
        {{"R", "draft"}, {S::PlanFile{}}},
        {{"R", "essay"}, {S::ProjectNote{"essay/a.md"}, S::ProjectNote{"essay/b.md"}}},
        {{"R", "proj/blog"}, {S::Nested{"proj"}}},
    };
    EXPECT_EQ(result, expected);

    // A project at the top of the watched folder silences every reason but nesting.
    const auto silenced =
        ProjectDetector::suggestions("R", folders, {note}, {{"R", ""}}, {{"proj/blog", ""}});
    ASSERT_EQ(silenced.size(), 1u);
    EXPECT_EQ(silenced[0].reasons, std::vector<S::Reason>{S::Nested{""}});
}
