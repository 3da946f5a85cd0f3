/*
 * Checks how stored rows, projects and chosen folders turn into a list of sites and a list of blog
 * suggestions. Each test fills the fixture's members through small helpers, build() hands them
 * over as one input, and lines() flattens the result to strings, so one comparison covers order,
 * names and flags together. Files go to disk as well as into rows, because the rows carry no
 * contents and the outcome also depends on what the configuration files say. A folder has to be
 * granted before files are put in it, and a test that loops over cases calls reset() first in each
 * round.
 */
#include "Assembly/SnapshotSites.h"
#include "Sites/FolderReaders.h"

#include "Support/Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// The watched folder itself has an empty path, so it prints as "A:" with nothing after the colon.
QString text(const RootPath& ref)
{
    return ref.root + u':' + ref.path;
}

// One line per site: system, folder, name, the project it sits in, and whether it was chosen.
QStringList lines(const std::vector<HugoSite>& sites)
{
    QStringList result;
    for (const HugoSite& site : sites) {
        QString line = toRaw(site.system) + u' ' + text(site.ref) + u" \""_s + site.name + u'"';
        if (site.nestedIn) line += u" in "_s + text(*site.nestedIn);
        if (site.chosenBlog) line += u" chosen"_s;
        result.append(line);
    }
    return result;
}

// The two numbers are all posts, then those with a date: three posts that are all dated print as
// "R:posts 3/3", with " astro" added for a folder that an Astro project declares as a collection.
QStringList lines(const std::vector<BlogSuggestion>& suggestions)
{
    QStringList result;
    for (const BlogSuggestion& suggestion : suggestions) {
        result.append(text(suggestion.folder) + u' ' + QString::number(suggestion.posts) + u'/' +
                      QString::number(suggestion.dated) + (suggestion.astro ? u" astro"_s : u""_s));
    }
    return result;
}

// A small workspace: watched folders on disk, the rows a walk would have stored for them and
// the projects the snapshot made of them.
class SnapshotSitesTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no helper runs without a
    // directory to write in.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Starts a new workspace in a new place on disk.
    void reset()
    {
        // The number is part of every granted path, so the next grants land in a fresh directory.
        // Files of earlier cases stay on disk until m_dir goes, but no row or context points at
        // them any more. m_settings is kept, so a setting made before a reset still holds after
        // it.
        ++m_generation;
        m_grants.clear();
        m_open.clear();
        m_files.clear();
        m_folders.clear();
        m_projects.clear();
        m_nested.clear();
        m_dismissed.clear();
        m_chosen.clear();
    }

    // A watched folder named `name` on disk, open unless told otherwise.
    void grant(const QString& root, const QString& name, bool open = true)
    {
        const QString path = m_dir.path() + u'/' + QString::number(m_generation) + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(path));
        GrantRecord record;
        record.rootID = root;
        record.path = path;
        // Positions count up from 0 in the order of the grant calls.
        record.position = qint64(m_grants.size());
        m_grants.push_back(record);
        // A folder that is not open still has its directory and its grant row, but no entry in
        // m_open, so the context lookup in build() gives null for it.
        if (!open) return;
        RootContext context;
        context.id = root;
        context.url = path;
        m_open.insert(root, context);
    }

    // Call this for an open root: operator[] would insert an empty context for an unknown one, and
    // build() would then take that root for open. The reference may dangle once another grant
    // inserts into the hash.
    RootContext& context(const QString& root) { return m_open[root]; }

    // Makes the row alone and puts nothing on disk. The markers are enough for some sites:
    // "app/tools/docs/manual" is found as a Hugo site although no such directory exists.
    void folder(const QString& root, const QString& path, const QStringList& markers)
    {
        FolderRecord record;
        record.rootID = root;
        record.path = path;
        record.markers = markers;
        m_folders.push_back(record);
    }

    // A file on disk with its row; a `date` makes it a dated post.
    void file(const QString& root, const QString& path, const QByteArray& bytes = {},
              std::optional<QString> date = {})
    {
        // Needs an earlier grant of the root, open or not. For an unknown root location() is empty
        // and the path would start at the top of the file system.
        const QString at = location(root) + u'/' + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
        QFile out(at);
        // A failed assertion returns from this helper and not from the test, so the row is then
        // missing too.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The bytes may sit in a buffer until `out` is destroyed at the end of this method, which
        // flushes them before build() can read the file.
        out.write(bytes);
        FileRecord record;
        record.rootID = root;
        record.path = path;
        record.mtime = 1'700'000'000;
        // Only Markdown files get post facts, titled with the file's base name: "posts/first.md"
        // has the title "first", whatever its heading says. Without a date the file is still a
        // post, but an undated one.
        if (path.endsWith(u".md"))
            record.post = PostFacts(QFileInfo(path).baseName(), std::move(date), false,
                                    std::nullopt, std::nullopt);
        m_files.push_back(record);
    }

    // Three dated posts in a folder.
    void posts(const QString& root, const QString& folder)
    {
        // The day is put after a literal 0, giving 2024-01-01 to 2024-01-03, so the pattern holds
        // for single digits only.
        for (int day = 1; day <= 3; ++day)
            file(root, folder + u"/post-%1.md"_s.arg(day), "# Post\n", u"2024-01-0%1"_s.arg(day));
    }

    // The one name serves as project name and folder name alike, even where the path ends
    // differently. By default the project has just the git signal, which makes it no site of any
    // system.
    void project(const QString& root, const QString& path, const QString& name,
                 std::set<Project::Signal> signalSet = {Project::Signal::git},
                 std::optional<RootPath> parent = {})
    {
        ProjectInfo info;
        info.ref = {root, path};
        info.project.name = name;
        info.project.folderName = name;
        info.project.path = path;
        info.project.signalSet = std::move(signalSet);
        info.parent = std::move(parent);
        m_projects.push_back(info);
    }

    SnapshotSites::Output build()
    {
        const SnapshotSites::Input input{
            .grants = m_grants,
            .files = m_files,
            .folders = m_folders,
            .projects = m_projects,
            .nested = m_nested,
            .dismissed = m_dismissed,
            .context = [this](const QString& root) -> const RootContext* {
                // Looks the root up without inserting it, so asking about a closed folder does not
                // open it. The pointer leads into m_open and holds as long as that hash is left
                // unchanged.
                const auto it = m_open.constFind(root);
                return it == m_open.constEnd() ? nullptr : &*it;
            },
            .settings = m_settings,
            .chosenBlogs = m_chosen,
            .calendar = m_calendar,
        };
        return SnapshotSites::build(input);
    }

    // Goes by the grants and not by m_open, which is why files can be written into closed folders
    // too.
    QString location(const QString& root) const
    {
        for (const GrantRecord& grant : m_grants)
            if (grant.rootID == root) return grant.path;
        return {};
    }

    QTemporaryDir m_dir;
    int m_generation = 0;
    std::vector<GrantRecord> m_grants;
    // Holds open folders only; being absent here is what makes a granted folder closed.
    QHash<QString, RootContext> m_open;
    std::vector<FileRecord> m_files;
    std::vector<FolderRecord> m_folders;
    std::vector<ProjectInfo> m_projects;
    // By root, the path of a nested folder mapped to the path of the folder around it: "lab/site"
    // to "lab" comes out as "in R:lab".
    std::map<QString, std::map<QString, QString>> m_nested;
    std::vector<DismissedSuggestionRecord> m_dismissed;
    // The values are positional, so they have to follow the order in which IndexSettings takes
    // them.
    IndexSettings m_settings{{},    true, 30, {}, {}, IndexSettings::defaultReferenceFile,
                             false, {},   {}, {}, {}};
    std::vector<RootPath> m_chosen;
    // Fixed to UTC so that the results do not depend on the time zone of the machine.
    Calendar m_calendar{QTimeZone::utc()};
};

// Eleventy applies a data file named like its folder to every file in that folder, so
// "posts/posts.json" tags the posts there without any tag of their own.
const QByteArray tagsPosts = R"({ "tags": "posts" })";
// Two collections leave no single folder to take as the project's site, so both are offered as
// suggestions until one is chosen.
const QByteArray twoCollections =
    "const blog = defineCollection({ loader: glob({ base: './src/blog' }) });\n"
    "const notes = defineCollection({ loader: glob({ base: './src/notes' }) });\n";

}  // namespace

// One workspace holds every system at once, along with folders that must not become sites. The
// expected list therefore checks the order, the names and what is left out in one go.
TEST_F(SnapshotSitesTest, SitesComeInSystemOrderWithTheirNames)
{
    grant(u"R"_s, u"work"_s);
    grant(u"A"_s, u"other"_s);
    grant(u"C"_s, u"closed"_s, false);

    // A project with a Hugo project inside it, and a Hugo folder that is only nested in it.
    project(u"R"_s, u"app"_s, u"App"_s);
    // A site that is a project itself is named after its parent project, "App/site", and carries
    // no "in R:app", unlike the merely nested folders below.
    project(u"R"_s, u"app/site"_s, u"site"_s, {Project::Signal::hugo}, RootPath{u"R"_s, u"app"_s});
    folder(u"R"_s, u"app"_s, {u".git"_s});
    folder(u"R"_s, u"app/site"_s, {u"hugo.toml"_s, u"content"_s});
    // The title differs from the folder name in case, as does the Jekyll one below, so the
    // expected "App/site" and "journal" show that names do not come from the configuration file.
    file(u"R"_s, u"app/site/hugo.toml"_s, "title = 'Site'\n");
    file(u"R"_s, u"app/site/content/posts/first.md"_s, "# First\n", u"2024-02-01"_s);
    folder(u"R"_s, u"app/tools/docs/manual"_s, {u"hugo.toml"_s});
    folder(u"R"_s, u"app/notes"_s, {u"config.toml"_s});  // no content folder: no Hugo site
    // A Hugo folder nested in a folder that no longer is a project takes the watched folder's
    // name in front.
    folder(u"R"_s, u"lab/site"_s, {u"hugo.yaml"_s});
    // "lab" has no project, so no project name can stand in front of "site" and the watched
    // folder's "work" does. "app/tools/docs/manual" lies in a project and becomes
    // "App/…/docs/manual": the project, then the last two folders, with the rest shortened.
    m_nested[u"R"_s] = {{u"lab/site"_s, u"lab"_s},
                        {u"app/notes"_s, u"app"_s},
                        {u"app/tools/docs/manual"_s, u"app"_s}};
    // A Jekyll site inside the Hugo site is that site's business.
    folder(u"R"_s, u"app/site/blog"_s, {u"_config.yml"_s, u"_posts"_s});
    // A Jekyll folder, an Eleventy project with one blog folder, an Astro project with one
    // collection and a chosen blog.
    folder(u"R"_s, u"journal"_s, {u"_config.yml"_s, u"_posts"_s});
    file(u"R"_s, u"journal/_config.yml"_s, "title: Journal\n");
    folder(u"R"_s, u"eleventy"_s, {u"eleventy.config.js"_s});
    file(u"R"_s, u"eleventy/eleventy.config.js"_s, "export default {}\n");
    file(u"R"_s, u"eleventy/posts/posts.json"_s, tagsPosts);
    file(u"R"_s, u"eleventy/posts/hello.md"_s, "# Hello\n", u"2024-03-01"_s);
    folder(u"R"_s, u"web"_s, {u"astro.config.mjs"_s});
    file(u"R"_s, u"web/astro.config.mjs"_s, "export default {}\n");
    // There is no content configuration here, so the folder under src/content counts as the
    // collection. The site's folder is that collection, while its name is that of the project
    // folder, "web".
    file(u"R"_s, u"web/src/content/blog/a.md"_s, "---\ntitle: A\n---\n", u"2024-04-01"_s);
    m_chosen = {{u"R"_s, u"notes"_s}};
    posts(u"R"_s, u"notes"_s);
    // Keyed by the site's folder: the Jekyll site gets "summary", while the Hugo site, which has
    // no entry, falls back to the default field.
    m_settings.draftNoteFields.insert({u"R"_s, u"journal"_s}, u"summary"_s);
    // A Hugo project of a folder that sorts first, and one of a folder that is not open.
    project(u"A"_s, u""_s, u"other"_s, {Project::Signal::hugo});
    folder(u"A"_s, u""_s, {u"hugo.toml"_s});
    // Root C has no context, so this project is missing from the result despite its Hugo signal.
    project(u"C"_s, u"blog"_s, u"blog"_s, {Project::Signal::hugo});

    const SnapshotSites::Output output = build();
    // Systems come first in the order, then folders: A stands before R among the Hugo sites
    // although R was granted first. The chosen blog has no system around it, so it is plain
    // Markdown and comes last.
    EXPECT_EQ(lines(output.sites),
              (QStringList{
                  u"hugo A: \"other\""_s,
                  u"hugo R:app/site \"App/site\""_s,
                  u"hugo R:app/tools/docs/manual \"App/…/docs/manual\" in R:app"_s,
                  u"hugo R:lab/site \"work/site\" in R:lab"_s,
                  u"jekyll R:journal \"journal\""_s,
                  u"eleventy R:eleventy/posts \"eleventy\""_s,
                  u"astro R:web/src/content/blog \"web\""_s,
                  u"markdown R:notes \"notes\""_s,
              }));
    ASSERT_EQ(output.sites.size(), 8u);
    EXPECT_EQ(output.sites[1].configFile, u"hugo.toml"_s);
    ASSERT_EQ(output.sites[1].posts.size(), 1u);
    EXPECT_EQ(output.sites[1].posts[0].title, u"first"_s);
    EXPECT_EQ(output.sites[4].noteField, u"summary"_s);
    EXPECT_EQ(output.sites[1].noteField, PostFacts::defaultNoteField);
    EXPECT_EQ(output.sites[7].posts.size(), 3u);
    // "notes" has three dated posts, enough for a suggestion elsewhere, but a chosen folder is not
    // offered again.
    EXPECT_TRUE(output.blogSuggestions.empty());
}

TEST_F(SnapshotSitesTest, NamesOfSitesInAndAsProjects)
{
    struct Case {
        const char* what;
        QString jekyll;  // the Jekyll folder
        // When set, the Jekyll folder is a project of its own and goes by this name instead of its
        // folder's.
        std::optional<QString> projectName;
        std::optional<RootPath> parent;
        QString expected;
    };
    // A project's own name replaces the folder name, and a project around it is put in front.
    // Between the two, one folder is written out and longer paths keep their last two:
    // "app/a/b/journal" gives "App/…/b/journal". The "in R:app" part appears only when the site is
    // not a project itself; it comes from the project list here, since m_nested is empty. The
    // watched folder is named by the last part of its granted path.
    const std::vector<Case> cases{
        {"a plain folder", u"journal"_s, {}, {}, u"jekyll R:journal \"journal\""_s},
        {"inside a project",
         u"app/journal"_s,
         {},
         {},
         u"jekyll R:app/journal \"App/journal\" in R:app"_s},
        {"deep inside a project",
         u"app/a/b/journal"_s,
         {},
         {},
         u"jekyll R:app/a/b/journal \"App/…/b/journal\" in R:app"_s},
        {"a named project", u"journal"_s, u"Diary"_s, {}, u"jekyll R:journal \"Diary\""_s},
        {"a named project inside one", u"app/journal"_s, u"Diary"_s, RootPath{u"R"_s, u"app"_s},
         u"jekyll R:app/journal \"App/Diary\""_s},
        {"the watched folder", u""_s, {}, {}, u"jekyll R: \"work\""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        grant(u"R"_s, u"work"_s);
        project(u"R"_s, u"app"_s, u"App"_s);
        if (c.projectName)
            project(u"R"_s, c.jekyll, *c.projectName, {Project::Signal::site}, c.parent);
        folder(u"R"_s, c.jekyll, {u"_config.yml"_s, u"_posts"_s});
        EXPECT_EQ(lines(build().sites), QStringList{c.expected});
    }
}

// Where two project folders overlap, the system that comes first in the order Hugo, Eleventy,
// Astro stays, no matter which folder is the outer one.
TEST_F(SnapshotSitesTest, OverlappingSitesKeepTheEarlierSystem)
{
    struct Case {
        const char* what;
        QString hugo;      // a Hugo project's folder
        QString eleventy;  // an Eleventy project's folder, with a blog folder "posts"
        QString astro;     // an Astro project's folder, with one collection
        QStringList expected;
    };
    // In "Hugo inside Eleventy" the blog folder "eleventy/posts" lies beside "eleventy/hugo", yet
    // the Eleventy site is dropped. So the whole project folder counts for the overlap, not just
    // the folder with the posts.
    const std::vector<Case> cases{
        {"Eleventy inside Hugo",
         u"site"_s,
         u"site/eleventy"_s,
         u"web"_s,
         {u"hugo R:site \"site\""_s, u"astro R:web/src/content/blog \"web\""_s}},
        {"Hugo inside Eleventy",
         u"eleventy/hugo"_s,
         u"eleventy"_s,
         u"web"_s,
         {u"hugo R:eleventy/hugo \"hugo\""_s, u"astro R:web/src/content/blog \"web\""_s}},
        {"Astro inside Hugo",
         u"site"_s,
         u"eleventy"_s,
         u"site/web"_s,
         {u"hugo R:site \"site\""_s, u"eleventy R:eleventy/posts \"eleventy\""_s}},
        {"apart",
         u"site"_s,
         u"eleventy"_s,
         u"web"_s,
         {u"hugo R:site \"site\""_s, u"eleventy R:eleventy/posts \"eleventy\""_s,
          u"astro R:web/src/content/blog \"web\""_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        grant(u"R"_s, u"work"_s);
        project(u"R"_s, c.hugo, QFileInfo(c.hugo).fileName(), {Project::Signal::hugo});
        folder(u"R"_s, c.hugo, {u"hugo.toml"_s});
        folder(u"R"_s, c.eleventy, {u".eleventy.js"_s});
        file(u"R"_s, c.eleventy + u"/posts/posts.json"_s, tagsPosts);
        // Neither this post nor the Astro one has a date: a folder its system declares is a site
        // without dated posts.
        file(u"R"_s, c.eleventy + u"/posts/hello.md"_s, "# Hello\n");
        folder(u"R"_s, c.astro, {u"astro.config.mjs"_s});
        file(u"R"_s, c.astro + u"/src/content/blog/a.md"_s, "# A\n");
        EXPECT_EQ(lines(build().sites), c.expected);
    }
}

// A chosen folder becomes a site of the system it lies in, or a plain Markdown one if there is
// none. One that lies in a site already found adds nothing.
TEST_F(SnapshotSitesTest, ChosenBlogsTakeTheSystemAroundThem)
{
    grant(u"R"_s, u"work"_s);
    // The slashes are trimmed, so "/notes/" and the chosen "notes" meet as one site. "diary" has
    // no rows and no directory and is still listed.
    context(u"R"_s).config.blogs = {u"/notes/"_s, u"diary"_s};
    // "journal/_posts" is already covered by the Jekyll site and gives no entry. Root C was not
    // granted in this test, so its folder is dropped, while "missing/deeper" in an open root is
    // kept although nothing exists there.
    m_chosen = {{u"R"_s, u"notes"_s},         {u"R"_s, u"web/src/blog"_s},
                {u"R"_s, u"eleventy/news"_s}, {u"R"_s, u"journal/_posts"_s},
                {u"R"_s, u"app"_s},           {u"C"_s, u"blog"_s},
                {u"R"_s, u"missing/deeper"_s}};
    project(u"R"_s, u"app"_s, u"App"_s);
    project(u"R"_s, u"app/site"_s, u"site"_s, {Project::Signal::hugo}, RootPath{u"R"_s, u"app"_s});
    folder(u"R"_s, u"app/site"_s, {u"hugo.toml"_s});
    folder(u"R"_s, u"journal"_s, {u"_config.yml"_s, u"_posts"_s});
    folder(u"R"_s, u"eleventy"_s, {u".eleventy.js"_s});
    posts(u"R"_s, u"eleventy/news"_s);
    posts(u"R"_s, u"eleventy/events"_s);
    folder(u"R"_s, u"web"_s, {u"astro.config.mjs"_s});
    file(u"R"_s, u"web/src/content.config.ts"_s, twoCollections);
    posts(u"R"_s, u"web/src/blog"_s);
    posts(u"R"_s, u"web/src/notes"_s);
    posts(u"R"_s, u"notes"_s);

    const SnapshotSites::Output output = build();
    EXPECT_EQ(output.configBlogs, (QSet<RootPath>{{u"R"_s, u"notes"_s}, {u"R"_s, u"diary"_s}}));
    // The sites found by themselves come first in system order. The chosen ones follow sorted by
    // folder, whatever their system, so "eleventy/news" stands between "diary" and
    // "missing/deeper". The "chosen" mark is on those that took a system and not on the Markdown
    // ones.
    EXPECT_EQ(lines(output.sites), (QStringList{
                                       u"hugo R:app/site \"App/site\""_s,
                                       u"jekyll R:journal \"journal\""_s,
                                       // Above the Hugo site: the project's own name.
                                       u"markdown R:app \"App\""_s,
                                       u"markdown R:diary \"diary\""_s,
                                       u"eleventy R:eleventy/news \"news\" chosen"_s,
                                       u"markdown R:missing/deeper \"deeper\""_s,
                                       // Named by the settings file and chosen too: one site.
                                       u"markdown R:notes \"notes\""_s,
                                       u"astro R:web/src/blog \"blog\" chosen"_s,
                                   }));
    // The other Astro collection is still offered; chosen folders are not.
    EXPECT_EQ(lines(output.blogSuggestions),
              (QStringList{u"R:eleventy/events 3/3"_s, u"R:web/src/notes 3/3 astro"_s}));
}

TEST_F(SnapshotSitesTest, AstroCollectionsAndBlogSuggestions)
{
    struct Case {
        const char* what;
        QByteArray contentConfig;
        QStringList sites;
        QStringList suggestions;
        QStringList hidden;
    };
    // With two collections there is no Astro site and both are suggested with the Astro mark. With
    // one, that folder is the site, and "web/src/notes" is offered as an ordinary folder of posts
    // without the mark.
    const std::vector<Case> cases{
        {"two collections",
         twoCollections,
         {},
         {u"R:posts 3/3"_s, u"R:web/src/blog 3/3 astro"_s, u"R:web/src/notes 3/3 astro"_s},
         {u"R:old 3/3"_s}},
        {"one collection",
         "glob({ base: './src/blog' })",
         {u"astro R:web/src/blog \"web\""_s},
         {u"R:posts 3/3"_s, u"R:web/src/notes 3/3"_s},
         {u"R:old 3/3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        grant(u"R"_s, u"work"_s);
        folder(u"R"_s, u"web"_s, {u"astro.config.mjs"_s});
        file(u"R"_s, u"web/src/content.config.ts"_s, c.contentConfig);
        posts(u"R"_s, u"web/src/blog"_s);
        posts(u"R"_s, u"web/src/notes"_s);
        posts(u"R"_s, u"posts"_s);
        posts(u"R"_s, u"old"_s);
        posts(u"R"_s, u"chosen"_s);
        m_chosen = {{u"R"_s, u"chosen"_s}};
        // Only a dismissal of the kind "treatAsBlog" hides a blog suggestion: "old" moves to the
        // hidden list, while "posts", dismissed as a project, is still offered.
        m_dismissed = {{.rootID = u"R"_s, .path = u"old"_s, .kind = u"treatAsBlog"_s},
                       {.rootID = u"R"_s, .path = u"posts"_s, .kind = u"treatAsProject"_s}};
        QStringList sites = c.sites;
        // The chosen blog is expected in every case and after the Astro site, so it is added at
        // the end.
        sites.append(u"markdown R:chosen \"chosen\""_s);
        const SnapshotSites::Output output = build();
        EXPECT_EQ(lines(output.sites), sites);
        EXPECT_EQ(lines(output.blogSuggestions), c.suggestions);
        EXPECT_EQ(lines(output.hiddenBlogSuggestions), c.hidden);
    }
}

// Without a context no site is made, not even from a Hugo project, but the stored rows alone are
// enough for suggestions.
TEST_F(SnapshotSitesTest, FoldersThatAreNotOpenOnlySuggest)
{
    grant(u"C"_s, u"closed"_s, false);
    project(u"C"_s, u"site"_s, u"site"_s, {Project::Signal::hugo});
    folder(u"C"_s, u"site"_s, {u"hugo.toml"_s});
    folder(u"C"_s, u"journal"_s, {u"_config.yml"_s, u"_posts"_s});
    // No Jekyll site claims this folder while the root is closed, so its posts are offered as a
    // blog.
    posts(u"C"_s, u"journal/_posts"_s);
    posts(u"C"_s, u"chosen"_s);
    // The choice yields no site in a closed folder, but it still keeps "chosen" out of the
    // suggestions.
    m_chosen = {{u"C"_s, u"chosen"_s}};

    const SnapshotSites::Output output = build();
    EXPECT_TRUE(output.sites.empty());
    EXPECT_TRUE(output.configBlogs.isEmpty());
    EXPECT_EQ(lines(output.blogSuggestions), QStringList{u"C:journal/_posts 3/3"_s});
}

TEST_F(SnapshotSitesTest, ReadersStayInsideTheFolder)
{
    grant(u"R"_s, u"work"_s);
    file(u"R"_s, u"inside.txt"_s, "inside");
    const QString outside = m_dir.path() + u"/outside"_s;
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile secret(outside + u"/secret.txt"_s);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    // The file object lives until the end of the test, so it has to be closed here for its bytes
    // to be on disk.
    secret.close();
    // One link is the file itself and the other, below, is a folder on the way to it. Both names
    // lie inside the watched folder, so the text of the path alone does not show that they lead
    // out.
    ASSERT_TRUE(QFile::link(outside + u"/secret.txt"_s, location(u"R"_s) + u"/link.txt"_s));
    ASSERT_TRUE(QFile::link(outside, location(u"R"_s) + u"/away"_s));

    const ReadBytes data = FolderReaders::data(context(u"R"_s));
    const StaticSiteIndex::ReadText read = FolderReaders::text(context(u"R"_s));
    EXPECT_EQ(data(u"inside.txt"_s), QByteArray("inside"));
    EXPECT_EQ(read(u"inside.txt"_s), u"inside"_s);
    // A missing file and an empty path, which would name the folder itself, give the same empty
    // result as a path that leads outside.
    for (const QString& path : {u"../outside/secret.txt"_s, u"link.txt"_s, u"away/secret.txt"_s,
                                u"missing.txt"_s, u""_s}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(data(path), std::nullopt);
        EXPECT_EQ(read(path), std::nullopt);
    }
    // Only the path is built here: "a/b.md" does not exist on disk, and the result is still given.
    EXPECT_EQ(FolderReaders::absolute(context(u"R"_s))(u"a/b.md"_s),
              location(u"R"_s) + u"/a/b.md"_s);
}

// Needs no workspace, so it runs without the fixture.
TEST(SnapshotSitesBlogFolder, TrimsSlashesAtBothEnds)
{
    EXPECT_EQ(SnapshotSites::blogFolder(u"/blog/"), u"blog"_s);
    // A whole run of slashes goes at either end, while the one between the folders stays.
    EXPECT_EQ(SnapshotSites::blogFolder(u"//a/b//"), u"a/b"_s);
    EXPECT_EQ(SnapshotSites::blogFolder(u"a"), u"a"_s);
    // Nothing but slashes leaves an empty path, which stands for the watched folder itself.
    EXPECT_EQ(SnapshotSites::blogFolder(u"/"), u""_s);
}
