// The plain decisions of the Folders pane: project rows, ignore entries, status texts and
// folder names.
#include "Projects/ProjectRename.h"
#include "Settings/FolderCard.h"
#include "Settings/FolderStatus.h"
#include "Settings/IgnoresSection.h"
#include "Settings/ProjectsSection.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Builds a project whose name is the last part of its path, so clients/acme is named acme. An
// empty path stands for the watched folder itself and gets the name top.
ProjectInfo project(const QString& path, const QString& root = u"r"_s)
{
    ProjectInfo info;
    info.ref = RootPath{root, path};
    const QString name = path.isEmpty() ? u"top"_s : path.section(u'/', -1);
    info.project = Project(name, path, {Project::Signal::git});
    return info;
}

std::vector<ProjectInfo> projects(const QStringList& paths)
{
    std::vector<ProjectInfo> result;
    for (const QString& path : paths) result.push_back(project(path));
    return result;
}

// Rows as "g:clients(acme,zeta)" or "p:web".
QStringList shape(const std::vector<ProjectsSection::Row>& rows)
{
    QStringList result;
    for (const auto& row : rows) {
        QString text = row.id();
        if (row.kind == ProjectsSection::Row::Kind::group) {
            QStringList members;
            // Labels end in a slash, as in acme/, and dropping one character gives the plain
            // member name used in the expected rows.
            for (const ProjectInfo& each : row.projects)
                members << ProjectsSection::label(each.ref.path, row.key).chopped(1);
            text += u'(' + members.join(u',') + u')';
        }
        result << text;
    }
    return result;
}

// The id r is the default root of project() above, so projects and folder belong together unless a
// test says otherwise.
Library::Root root(const QString& path = u"/data/notes"_s)
{
    Library::Root made;
    made.info.id = u"r"_s;
    made.info.url = QUrl::fromLocalFile(path);
    return made;
}

}  // namespace

TEST(ProjectsSectionRows, GroupsProjectsThatShareAPlainParentFolder)
{
    struct Case {
        QStringList paths;
        QStringList rows;
    };
    // In the first case clients is a plain folder with two projects in it and becomes a group. The
    // folder web also has two below it, but is a project itself, so all three stay separate rows.
    const std::vector<Case> cases = {
        {{"clients/acme", "clients/zeta", "tools/cli", "web", "web/admin", "web/api"},
         {"g:clients(acme,zeta)", "p:tools/cli", "p:web", "p:web/admin", "p:web/api"}},
        // A lone child is no group; top-level projects are never grouped.
        {{"a", "b", "c", "solo/one"}, {"p:a", "p:b", "p:c", "p:solo/one"}},
        // Digits by value, case ignored, groups among projects by their folder.
        {{"p10", "p2", "Beta", "alpha", "m/x", "m/y"},
         {"p:alpha", "p:Beta", "g:m(x,y)", "p:p2", "p:p10"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.paths.join(u' ').toStdString());
        auto given = projects(each.paths);
        // Sorting by plain string comparison puts Beta before alpha and p10 before p2. The
        // expected order therefore has to come from the section's own sorting, not from the order
        // of the input.
        std::sort(given.begin(), given.end(), [](const ProjectInfo& a, const ProjectInfo& b) {
            return a.ref.path < b.ref.path;
        });
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setProjects(given);
        const auto listed = ProjectsSection::listed(snapshot, u"r"_s, std::nullopt);
        EXPECT_EQ(shape(ProjectsSection::rows(listed)), each.rows);
    }
    // Inside a group the label leaves out the group's folder; without a group it is the whole
    // path. Both end in a slash.
    EXPECT_EQ(ProjectsSection::label(u"clients/acme"_s, u"clients"_s), u"acme/"_s);
    EXPECT_EQ(ProjectsSection::label(u"tools/cli"_s, std::nullopt), u"tools/cli/"_s);
}

TEST(ProjectsSectionRows, APendingIgnoreHidesTheFolderAndAllBelowIt)
{
    auto snapshot = std::make_shared<IndexSnapshot>();
    // The names are chosen to catch a bare prefix match: #draftsx and webs begin like ignored
    // folders but must stay. The project with the empty path is the watched folder itself and is
    // not listed.
    auto all = projects({"", "#drafts", "#drafts/a", "#draftsx", "web", "web/api", "webs"});
    // Belongs to another root and must be filtered out by the root id alone.
    all.push_back(project(u"other"_s, u"elsewhere"_s));
    snapshot->setProjects(all);
    // The first list holds entries being added, the second those being removed. The added ones are
    // in written form, so the escaped \#drafts/ has to match the folder #drafts.
    const Library::IgnoreEdit pending{{u"\\#drafts/"_s, u"web/"_s}, {}};
    QStringList paths;
    for (const ProjectInfo& each : ProjectsSection::listed(snapshot, u"r"_s, pending))
        paths << each.ref.path;
    EXPECT_EQ(paths, (QStringList{"#draftsx", "webs"}));
    // Without a snapshot the list is empty, even with an edit pending.
    EXPECT_TRUE(ProjectsSection::listed(nullptr, u"r"_s, pending).empty());
}

TEST(IgnoreEntries, ChosenFoldersBecomeEscapedEntriesInsideTheFolderOnly)
{
    const QUrl folder = QUrl::fromLocalFile(u"/data/notes"_s);
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path); };
    // Only the watched folder's own path is cut off, so notes/archive keeps its notes. The last
    // path is cleaned from x/../!y to !y before escaping. A trailing blank is escaped, while one
    // in the middle and a closing bracket are left as they are.
    const IgnoresSection::Chosen inside = IgnoresSection::chosen(
        folder, {url(u"/data/notes/#drafts"_s), url(u"/data/notes/notes/archive"_s),
                 url(u"/data/notes/a*b"_s), url(u"/data/notes/[old]"_s), url(u"/data/notes/a b "_s),
                 url(u"/data/notes/x/../!y"_s)});
    EXPECT_EQ(inside.patterns, (QStringList{"\\#drafts/", "notes/archive/", "a\\*b/", "\\[old]/",
                                            "a b\\ /", "\\!y/"}));
    EXPECT_EQ(inside.refusal, std::nullopt);

    const QString refused = u"Only folders inside /data/notes can be ignored here."_s;
    // The watched folder itself, a neighbour that merely shares its first letters, and a mixed
    // choice are all refused. In the mixed one the good folder still yields its entry: two picked,
    // one pattern.
    for (const QList<QUrl>& picked :
         {QList<QUrl>{url(u"/data/notes"_s)}, QList<QUrl>{url(u"/data/notes2/x"_s)},
          QList<QUrl>{url(u"/data/notes/keep"_s), url(u"/elsewhere"_s)}}) {
        const auto chosen = IgnoresSection::chosen(folder, picked);
        EXPECT_EQ(chosen.refusal, refused);
        EXPECT_EQ(chosen.patterns.size(), picked.size() - 1);
    }
    // The home folder is shortened to a tilde in the sentence.
    EXPECT_EQ(
        IgnoresSection::chosen(QUrl::fromLocalFile(QDir::homePath() + u"/n"_s), {url(u"/x"_s)})
            .refusal,
        u"Only folders inside ~/n can be ignored here."_s);

    // The shown list follows the pending edit; a submodule listed or a project is not offered.
    RootInfo info = root().info;
    info.ignores = {u"a/"_s, u"b/"_s, u"c/"_s};
    info.submodules = {u"lib"_s, u"#vendor"_s, u"b"_s, u"proj"_s};
    // A removal paired with an addition is a replacement, and the new entry takes the old one's
    // place: b/ turns into x/ between a/ and c/.
    const Library::IgnoreEdit replace{{u"x/"_s}, {u"b/"_s}};
    EXPECT_EQ(IgnoresSection::shown(info, replace), (QStringList{"a/", "x/", "c/"}));
    EXPECT_EQ(IgnoresSection::shown(info, Library::IgnoreEdit{{}, {u"a/"_s}}),
              (QStringList{"b/", "c/"}));
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setProjects(projects({"proj"}));
    // Of the four submodules, b is already ignored as b/ and proj is a project, which leaves two.
    // They are offered under their plain names, not in escaped form.
    EXPECT_EQ(IgnoresSection::offered(info, snapshot, info.ignores),
              (QStringList{"lib", "#vendor"}));
}

TEST(FolderStatus, TheLineAndTheProblems)
{
    // Each case changes a fresh folder through set and passes kind separately, because the line
    // takes the kind as an argument rather than working it out.
    struct Case {
        std::function<void(Library::Root&)> set;
        std::optional<QString> kind;
        QString facts;
        QString issues;
        QString tooltip;
    };
    const QString home = QDir::homePath();
    const std::vector<Case> cases = {
        {[](Library::Root&) {}, std::nullopt, {}, {}, {}},
        {[](Library::Root& r) {
             // Being unavailable replaces everything else: the kind, the settings file and its
             // problem are all dropped, and the tooltip carries the reason.
             r.info.unavailable = u"The disk is gone."_s;
             r.info.hasConfig = true;
             r.info.configProblems = {u"x"_s};
         },
         u"Git repo"_s,
         {},
         u"Isn't available"_s,
         u"The disk is gone."_s},
        {[](Library::Root& r) {
             r.isVault = true;
             r.info.hasConfig = true;
         },
         std::nullopt,
         u"Obsidian vault · .quorlen.toml"_s,
         {},
         {}},
        {[&](Library::Root& r) { r.info.followedFrom = QUrl::fromLocalFile(home + u"/src/a"_s); },
         std::nullopt,
         u"Followed from ~/src/a/"_s,
         {},
         {}},
        {[](Library::Root& r) {
             // Issues start with their own separator because they are drawn after the facts. One
             // file is singular, two problems plural, and the tooltip lists just the problems, one
             // to a line.
             r.info.hasConfig = true;
             r.info.evictedFiles = 1;
             r.info.configProblems = {u"Line 2 is odd."_s, u"Line 5 is odd."_s};
         },
         std::nullopt, u".quorlen.toml"_s,
         u" · 1 file not downloaded · 2 problems in .quorlen.toml"_s,
         u"Line 2 is odd.\nLine 5 is odd."_s},
        {[](Library::Root& r) { r.info.evictedFiles = 3; },
         u"Hugo site"_s,
         u"Hugo site"_s,
         u" · 3 files not downloaded"_s,
         {}},
    };
    for (const Case& each : cases) {
        Library::Root folder = root();
        each.set(folder);
        const FolderStatus::Line line = FolderStatus::line(folder, each.kind);
        SCOPED_TRACE(line.text().toStdString());
        EXPECT_EQ(line.facts, each.facts);
        EXPECT_EQ(line.issues, each.issues);
        EXPECT_EQ(line.tooltip, each.tooltip);
    }

    Library::Root folder = root();
    EXPECT_EQ(FolderStatus::problems(folder), std::nullopt);
    // The full text spells out what the line only counts. Problems of the settings file are joined
    // by semicolons on one line, while the different kinds of trouble take a line each,
    // unavailability first.
    folder.info.configProblems = {u"One."_s, u"Two."_s, u"Three."_s};
    EXPECT_EQ(FolderStatus::problems(folder), u"3 problems in .quorlen.toml: One.; Two.; Three."_s);
    folder.info.configProblems = {u"One."_s};
    folder.info.evictedFiles = 2;
    folder.info.unavailable = u"Gone."_s;
    EXPECT_EQ(
        FolderStatus::problems(folder),
        u"Isn't available: Gone.\n2 files not downloaded\n1 problem in .quorlen.toml: One."_s);
}

TEST(FolderCard, KindAndTheNameKeptForAFolder)
{
    // Nothing is kept when the trimmed draft is empty or equals the folder's own name. The
    // comparison minds case, so Notes is kept for the folder notes.
    const std::vector<std::pair<QString, std::optional<QString>>> names = {
        {u""_s, std::nullopt},         {u"   "_s, std::nullopt},   {u"notes"_s, std::nullopt},
        {u"  notes "_s, std::nullopt}, {u"  Work  "_s, u"Work"_s}, {u"Notes"_s, u"Notes"_s},
    };
    for (const auto& [draft, kept] : names) EXPECT_EQ(FolderCard::kept(draft, u"notes"_s), kept);

    // A project folder goes through the project-name check.
    ProjectInfo top = project(u""_s);
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setProjects({top});
    EXPECT_EQ(ProjectRename::check(u"  "_s, top, snapshot).note, u"Type a name."_s);
    EXPECT_FALSE(ProjectRename::check(u"  "_s, top, snapshot).canRename);
    // A name that is not blank can be refused as well.
    EXPECT_FALSE(ProjectRename::check(u"All Tasks"_s, top, snapshot).canRename);
    EXPECT_TRUE(ProjectRename::check(u"Journal"_s, top, snapshot).canRename);

    EXPECT_EQ(FolderCard::kind(snapshot, root()), u"Git repo"_s);
    EXPECT_EQ(FolderCard::kind(nullptr, root()), std::nullopt);
    // A site at the same place takes precedence over the git signal: the folder changes from Git
    // repo to Markdown blog although its project is the same.
    HugoSite site;
    site.ref = top.ref;
    site.system = SiteSystem::markdown;
    snapshot->setSites({site});
    EXPECT_EQ(FolderCard::kind(snapshot, root()), u"Markdown blog"_s);
    // A new snapshot leaves the site entry behind, so Site comes from the project's signal alone.
    top.project.signalSet = {Project::Signal::site};
    snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setProjects({top});
    EXPECT_EQ(FolderCard::kind(snapshot, root()), u"Site"_s);
}
