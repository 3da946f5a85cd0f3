/*
 * Checks new posts below the forms: first the plain rules that turn a site and a title into a
 * section, a layout and a path, then whole runs of the controller. For a Hugo site createPost asks
 * the test's preview server for a PATH; with one, hugo makes the post in a throwaway folder and
 * its text is taken from there, otherwise the text is built from the site's archetype. Either way
 * the typed title is put in and the text goes to the library as a write, so the tests read the
 * outcome from library.writes, the answer and the log.
 */
#include "NewPostFixture.h"

#include "Posts/BlogPostFile.h"
#include "Posts/HugoNew.h"
#include "Posts/NewPostPath.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::NewPostTest;
using Section = HugoNewPost::Section;

// The argument at is the site's folder in the root. Post paths count from the root while
// contentDir counts from the site, so a site at blog with contentDir content has posts like
// blog/content/notes/a.md.
HugoSite hugoSite(const QString& contentDir, const QStringList& posts,
                  const QString& at = QString())
{
    HugoSite site;
    site.ref = RootPath{u"site"_s, at};
    site.name = u"Fixture"_s;
    site.contentDir = contentDir;
    for (const QString& path : posts) {
        Post post;
        post.file = RootPath{u"site"_s, path};
        post.title = path;
        site.posts.push_back(post);
    }
    return site;
}

// A section is a folder of posts below the content folder, with an empty name for posts lying
// directly in it. Its flag tells whether new posts there become folders with an index.md.
TEST(NewPostPath, SectionsOfTheContentFolder)
{
    struct Case {
        const char* name;
        HugoSite site;
        std::vector<Section> sections;
    };
    // In "mostly bundles" two of the three posts are index.md files, so the section counts as
    // bundled. In the last case contents/x/a.md merely begins with the letters of content and must
    // give no section.
    const std::vector<Case> cases{
        {"all in the content folder",
         hugoSite(u"content"_s, {u"content/a.md"_s, u"content/b.md"_s}),
         {Section{u""_s, false}}},
        {"no posts", hugoSite(u"content"_s, {}), {Section{u"posts"_s, false}}},
        {"slashes round the folder",
         hugoSite(u"/content/"_s, {u"content/posts/x.md"_s}),
         {Section{u"posts"_s, false}}},
        {"dot slash",
         hugoSite(u"./content"_s, {u"content/posts/x.md"_s}),
         {Section{u"posts"_s, false}}},
        {"a site in a subfolder",
         hugoSite(u"content"_s, {u"blog/content/notes/a.md"_s, u"blog/content/posts/b/index.md"_s},
                  u"blog"_s),
         {Section{u"notes"_s, false}, Section{u"posts"_s, true}}},
        {"mostly bundles",
         hugoSite(u"content"_s, {u"content/posts/a/index.md"_s, u"content/posts/b/index.md"_s,
                                 u"content/posts/c.md"_s}),
         {Section{u"posts"_s, true}}},
        {"a post outside the content folder",
         hugoSite(u"content"_s, {u"contents/x/a.md"_s, u"content/b.md"_s}),
         {Section{u""_s, false}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NewPostPath::sections(test.site), test.sections) << test.name;
}

// Follows a title through both forms of its path: sitePath counts from the site and file from the
// root. For a site at blog, Notes gives content/posts/notes.md and then
// blog/content/posts/notes.md.
TEST(NewPostPath, PathsOfANewPost)
{
    struct Case {
        QString contentDir, at, title, section;
        bool bundle;
        QString sitePath, file;
    };
    const std::vector<Case> cases{
        {u"content"_s, u""_s, u"Hello, World"_s, u"posts"_s, false,
         u"content/posts/hello-world.md"_s, u"content/posts/hello-world.md"_s},
        {u"/content/"_s, u""_s, u"x"_s, u"posts"_s, false, u"content/posts/x.md"_s,
         u"content/posts/x.md"_s},
        {u"content"_s, u""_s, u"A Trip"_s, u""_s, true, u"content/a-trip/index.md"_s,
         u"content/a-trip/index.md"_s},
        {u"content"_s, u"blog"_s, u"Notes"_s, u"posts"_s, false, u"content/posts/notes.md"_s,
         u"blog/content/posts/notes.md"_s},
        {u"."_s, u""_s, u"Top"_s, u""_s, false, u"top.md"_s, u"top.md"_s},
        {u"content"_s, u""_s, u"!!"_s, u"posts"_s, false, u"content/posts/untitled.md"_s,
         u"content/posts/untitled.md"_s},
    };
    for (const Case& test : cases) {
        const HugoSite site = hugoSite(test.contentDir, {}, test.at);
        const QString sitePath = NewPostPath::sitePath(
            site, NewPostPath::contentPath(test.title, test.section, test.bundle));
        EXPECT_EQ(sitePath, test.sitePath) << test.title.toStdString();
        EXPECT_FALSE(sitePath.contains(u"//"_s));
        EXPECT_EQ(NewPostPath::file(site, sitePath).path, test.file);
    }
}

// A stored name outside the known ones, such as sideways, falls back to matchSection, the same as
// nothing stored.
TEST(NewPostPath, LayoutOfASite)
{
    const HugoSite site = hugoSite(u"content"_s, {});
    const std::vector<std::pair<std::optional<QString>, HugoNewPost::Layout>> cases{
        {std::nullopt, HugoNewPost::Layout::matchSection},
        {u"folders"_s, HugoNewPost::Layout::folders},
        {u"singleFiles"_s, HugoNewPost::Layout::singleFiles},
        {u"matchSection"_s, HugoNewPost::Layout::matchSection},
        {u"sideways"_s, HugoNewPost::Layout::matchSection},
    };
    for (const auto& [stored, layout] : cases) {
        Preferences::RootPathStrings map;
        if (stored) map.insert(site.ref, *stored);
        EXPECT_EQ(NewPostPath::layout(site, map), layout)
            << stored.value_or(u"none"_s).toStdString();
    }
    // The two fixed layouts overrule the section's own flag; matchSection goes by it.
    EXPECT_TRUE(NewPostPath::bundles(HugoNewPost::Layout::folders, Section{u"posts"_s, false}));
    EXPECT_FALSE(NewPostPath::bundles(HugoNewPost::Layout::singleFiles, Section{u"posts"_s, true}));
    EXPECT_TRUE(NewPostPath::bundles(HugoNewPost::Layout::matchSection, Section{u"posts"_s, true}));
}

HugoSite blog(SiteSystem system, const QStringList& posts, std::optional<QString> drafts,
              bool namedDays = false, const QString& at = QString())
{
    HugoSite site = hugoSite(QString(), posts, at);
    site.system = system;
    site.draftsFolder = std::move(drafts);
    site.namedDays = namedDays;
    return site;
}

TEST(BlogPostFile, WhereTheNewPostGoes)
{
    struct Case {
        const char* name;
        HugoSite site;
        QString title;
        QString path;
    };
    const std::vector<Case> cases{
        {"Jekyll with drafts",
         blog(SiteSystem::jekyll, {u"_posts/2024-01-02-a.md"_s}, u"_drafts"_s), u"My Post"_s,
         u"_drafts/my-post.md"_s},
        {"Jekyll without drafts",
         blog(SiteSystem::jekyll, {u"_posts/2024-01-02-a.md"_s}, std::nullopt, true), u"My Post"_s,
         u"_posts/2024-05-06-my-post.md"_s},
        {"a bundle as newest post",
         blog(SiteSystem::markdown, {u"notes/posts/trip/index.md"_s, u"notes/posts/b.md"_s},
              std::nullopt),
         u"My Post"_s, u"notes/posts/my-post.md"_s},
        {"no posts", blog(SiteSystem::markdown, {}, std::nullopt, false, u"blog"_s), u"My Post"_s,
         u"blog/my-post.md"_s},
        {"an empty stem in drafts", blog(SiteSystem::hexo, {}, u"source/_drafts"_s), u"!!"_s,
         u"source/_drafts/untitled.md"_s},
        {"an empty slug", blog(SiteSystem::eleventy, {u"posts/a.md"_s}, std::nullopt), u"..."_s,
         u"posts/untitled.md"_s},
        {"Eleventy ignores a drafts folder",
         blog(SiteSystem::eleventy, {u"posts/a.md"_s}, u"drafts"_s), u"Hi"_s, u"posts/hi.md"_s},
    };
    for (const Case& test : cases)
        EXPECT_EQ(BlogPostFile::of(test.title, test.site, u"2024-05-06"_s).path, test.path)
            << test.name;
}

// Titles with backslashes, quotes and Hexo's group marks come back from the written front
// matter exactly as typed.
TEST_F(NewPostTest, TitlesReadBackUnchanged)
{
    HugoSite hexo = blog(SiteSystem::hexo, {}, u"source/_drafts"_s);
    write(u"site"_s, u"scaffolds/draft.md"_s, "---\ntitle: {{ title }}\ndate: {{ date }}\n---\n");
    const HugoSite jekyll = blog(SiteSystem::jekyll, {}, u"_drafts"_s);
    const HugoSite astro = blog(SiteSystem::astro, {}, u"src/content/blog"_s);
    const HugoSite markdown = blog(SiteSystem::markdown, {}, std::nullopt);
    // In double-quoted YAML a bare backslash starts an escape, so C:\new would read back with a
    // line break, and \1, $1 and $& could be rewritten if the title passed through a replacement
    // pattern.
    const QStringList titles{u"C:\\new"_s, u"\\q"_s, u"ends in \\"_s, u"\\1 $1 $& \"q\""_s};
    for (const HugoSite& site : {hexo, jekyll, astro, markdown})
        for (const QString& title : titles) {
            auto answer = controller->createBlogPost(title, site);
            ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
            EXPECT_EQ(answer.result(), std::nullopt);
            EXPECT_EQ(yamlTitle(created()), title)
                << toRaw(site.system).toStdString() << ": " << created().toStdString();
        }
    // The local variable hides the function of the same name in its own initialiser, so the call
    // has to be qualified.
    const HugoSite hugoSite = ::quorlen::hugoSite(u"content"_s, {});
    for (const QString& title : titles) {
        auto answer = controller->createPost(title, u"posts"_s, false, hugoSite);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
        EXPECT_EQ(yamlTitle(created()), title) << created().toStdString();
    }
}

// A stand-in hugo: it makes the post with its own front matter, unless the site's "mode" file
// says to fail, to make nothing, to leave a child holding the pipe after it ends, or to ignore a
// stop while such a child runs. It
// notes where its content folder is in the site's "made-in" file.
class FakeNewHugo {
public:
    // The script takes the post's path as its third argument and the content folder as its fifth,
    // and it expects to run in the site's folder, where it looks for mode. The title it writes has
    // no comma, unlike the typed one, so a test can tell that the title was replaced.
    explicit FakeNewHugo(const QString& bin)
    {
        QDir().mkpath(bin);
        QFile file(bin + u"/hugo"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"sh(#!/bin/sh
if [ "$1" = version ]; then echo "hugo v0.120.0 linux/amd64 BuildDate=unknown"; exit 0; fi
path="$3"; dir="$5"
echo "$dir" >> made-in
case "$(cat mode 2>/dev/null)" in
  fail) echo "Error: the archetype is broken"; exit 1 ;;
  nothing) exit 0 ;;
  stubborn) trap '' TERM; sleep 600 & wait; exit 0 ;;
esac
mkdir -p "$dir/$(dirname "$path")"
printf -- '---\ntitle: "Hello World"\ndraft: false\ntags: [a]\n---\nBody\n' > "$dir/$path"
echo "Content \"$dir/$path\" created"
if [ "$(cat mode 2>/dev/null)" = lingers ]; then sleep 600 & echo $! > lingering; fi
)sh");
        // The file closes as the constructor ends, which also flushes the script, so it can be run
        // once the object exists.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
};

// Ends the child a fake hugo left behind, whatever the test found.
struct Lingering {
    QString file;
    ~Lingering()
    {
        QFile noted(file);
        if (!noted.open(QIODevice::ReadOnly)) return;
        // An empty or unreadable note converts to 0, and kill with 0 or a negative number would
        // signal whole process groups, the test's own among them, hence the lower bound.
        if (const qint64 pid = noted.readAll().trimmed().toLongLong(); pid > 1)
            ::kill(pid_t(pid), SIGKILL);
        noted.remove();
    }
};

// Runs several ways hugo can end and checks the log, the answer, the write and the clean-up. In
// lingers a child keeps the output pipe open after the script has ended well, so the controller
// must not wait for the pipe to close. In stubborn the script and its child ignore SIGTERM, so it
// takes SIGKILL, signal 9, to end the run.
TEST_F(NewPostTest, HugoOutcomes)
{
    const QString bin = data.filePath(u"bin"_s);
    const FakeNewHugo fake(bin);
    // The fake comes first on the PATH; the system folders follow because the script calls cat,
    // mkdir and sleep.
    hugo.path = bin + u":/usr/bin:/bin"_s;
    // Short waits, as the children would otherwise sleep for 600 seconds, far beyond the 20
    // seconds the loop allows.
    controller->setHugoPatience({std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    const HugoSite site = hugoSite(u"content"_s, {u"content/posts/old.md"_s});
    library.setSites({site});
    write(u"site"_s, u"hugo.toml"_s, "title = 'Fixture'\n");
    struct Case {
        QByteArray mode;
        std::optional<QString> line;  // none: made
        QString logged;
    };
    // For fail the leading "Error: " is cut from hugo's output. The nothing case ends with status
    // 0 but leaves no file, so it counts as a failure with a general line.
    const std::vector<Case> cases{
        {"", std::nullopt, u"hugo new exited with status 0."_s},
        {"lingers", std::nullopt, u"hugo new exited with status 0."_s},
        {"fail", u"the archetype is broken"_s, u"hugo new exited with status 1."_s},
        {"nothing", u"hugo couldn't make the post."_s, u"hugo new exited with status 0."_s},
        {"stubborn", u"hugo couldn't make the post."_s, u"hugo new ended on signal 9"_s},
    };
    for (const Case& test : cases) {
        write(u"site"_s, u"mode"_s, test.mode);
        library.writes.clear();
        // Set again for each case, because a success clears it and a failure must leave it as it
        // was.
        controller->setComposing(site.ref);
        // Made before the post, so its destructor runs at the end of the pass, also when an
        // assertion or continue leaves early.
        const Lingering lingering{library.base + u"/site/lingering"_s};
        auto answer = controller->createPost(u"Hello, World"_s, u"posts"_s, false, site);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 20000))
            << test.mode.data();
        const auto error = answer.result();
        const QString log = logText(u"Fixture"_s);
        EXPECT_TRUE(log.contains(test.logged)) << test.mode.data() << log.toStdString();
        EXPECT_TRUE(log.contains(u"Running: hugo new content posts/hello-world.md"_s));
        QFile places(library.base + u"/site/made-in"_s);
        ASSERT_TRUE(places.open(QIODevice::ReadOnly));
        // Each run adds a line to made-in, so the last one is the folder of this case.
        const QString made = QString::fromUtf8(places.readAll()).trimmed().section(u'\n', -1);
        EXPECT_TRUE(QFileInfo(made).fileName().startsWith(u"quorlen-new-"_s));
        EXPECT_FALSE(QFileInfo::exists(made))
            << "the throwaway folder stays: " << made.toStdString();
        if (!test.line) {
            ASSERT_EQ(error, std::nullopt);
            ASSERT_EQ(library.writes.size(), 1u);
            EXPECT_EQ(library.writes[0].first, u"New Post"_s);
            EXPECT_EQ(library.writes[0].second[0].file,
                      (RootPath{u"site"_s, u"content/posts/hello-world.md"_s}));
            EXPECT_EQ(created(),
                      u"---\ntitle: \"Hello, World\"\ndraft: false\ntags: [a]\n---\nBody\n"_s);
            EXPECT_EQ(controller->composing(), std::nullopt);
            ASSERT_FALSE(files.empty());
            EXPECT_EQ(files.back().path, u"content/posts/hello-world.md"_s);
            continue;
        }
        ASSERT_TRUE(error.has_value()) << test.mode.data();
        EXPECT_EQ(error->line, *test.line);
        ASSERT_TRUE(error->report.has_value());
        EXPECT_EQ(error->report->command, u"hugo new content posts/hello-world.md"_s);
        EXPECT_TRUE(library.writes.empty());
        EXPECT_EQ(controller->composing(), site.ref);
    }
}

// No PATH is set, so the controller builds the text from the archetype named after the section.
// The +++ front matter, the series line and the body stay, the title becomes the typed one, and
// draft = false turns into draft = true.
TEST_F(NewPostTest, WithoutHugoTheDraftIsWrittenHere)
{
    const HugoSite site = hugoSite(u"content"_s, {u"content/posts/old.md"_s});
    write(u"site"_s, u"content/posts/old.md"_s, "+++\ntitle = 'Old'\n+++\n");
    write(u"site"_s, u"archetypes/posts.md"_s,
          "+++\ntitle = '{{ .Name }}'\ndraft = false\nseries = 'travel'\n+++\nWrite here.\n");
    auto answer = controller->createPost(u"Hello, World"_s, u"posts"_s, false, site);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
    EXPECT_EQ(answer.result(), std::nullopt);
    EXPECT_TRUE(logText(u"Fixture"_s).contains(u"Writing the draft without hugo."_s));
    EXPECT_TRUE(logText(u"Fixture"_s).contains(u"New post posts/hello-world.md"_s));
    const QString text = created();
    EXPECT_TRUE(text.startsWith(u"+++\ntitle = \"Hello, World\"\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"draft = true"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"series = 'travel'"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"Write here.\n"_s)) << text.toStdString();
}

// The library refuses here and hugo is not involved, so the first answer has a line but no report.
// For notApplicable the library's own words give way to a general line naming the file, here x.md.
TEST_F(NewPostTest, RefusalsAndCatchingUp)
{
    const HugoSite site = hugoSite(u"content"_s, {});
    library.refuseWrites = WriteRefusal::exists(RootPath{u"site"_s, u"content/posts/x.md"_s});
    auto refused = controller->createPost(u"x"_s, u"posts"_s, false, site);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, 10000));
    ASSERT_TRUE(refused.result().has_value());
    EXPECT_FALSE(refused.result()->line.isEmpty());
    EXPECT_FALSE(refused.result()->report.has_value());

    library.refuseWrites =
        WriteRefusal::notApplicable(RootPath{u"site"_s, u"p.md"_s}, u"Nothing to change."_s);
    auto fallback = controller->createBlogPost(u"x"_s, blog(SiteSystem::markdown, {}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fallback.isFinished(); }, 10000));
    ASSERT_TRUE(fallback.result().has_value());
    EXPECT_EQ(fallback.result()->line, u"Couldn't create x.md."_s);
}

// The installed hugo makes the post from the site's archetype in the throwaway folder; only
// its text reaches the site, with the typed title.
TEST_F(NewPostTest, RealHugoUsesTheArchetype)
{
    const QString installed = QStandardPaths::findExecutable(u"hugo"_s);
    if (installed.isEmpty()) GTEST_SKIP() << "hugo is not installed (apt-get install hugo)";
    hugo.path = QFileInfo(installed).absolutePath() + u":/usr/bin:/bin"_s;
    hugo.hugoVersion = std::nullopt;
    write(u"site"_s, u"hugo.toml"_s, "baseURL = 'https://example.org/'\ntitle = 'Fixture'\n");
    // By itself this archetype turns hello-world into Hello World, without the comma, so the typed
    // title in the result must have been put in afterwards.
    write(u"site"_s, u"archetypes/default.md"_s,
          "+++\ntitle = '{{ replace .File.ContentBaseName \"-\" \" \" | title }}'\n"
          "date = '{{ .Date }}'\ndraft = true\ntags = ['fresh']\n+++\nA new post.\n");
    const HugoSite site = hugoSite(u"content"_s, {});
    auto answer = controller->createPost(u"Hello, World"_s, u"posts"_s, false, site);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 60000));
    ASSERT_EQ(answer.result(), std::nullopt)
        << answer.result()->line.toStdString() << logText(u"Fixture"_s).toStdString();
    const QString text = created();
    EXPECT_TRUE(text.startsWith(u"+++\ntitle = \"Hello, World\"\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"tags = ['fresh']"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"draft = true"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"A new post."_s)) << text.toStdString();
    // The test's library just records the write, so a content folder here could have come only
    // from hugo working in the site itself.
    EXPECT_FALSE(QFileInfo::exists(library.base + u"/site/content"_s));
}

}  // namespace
}  // namespace quorlen
