/*
 * Turns index records and a site's configuration into a HugoSite with its sorted posts, and checks
 * the values derived along the way. Records are made in memory and go through build(), which calls
 * PostIndex::site() with a fixed path mapping and UTC, so those tests touch no disk. The tests of
 * the configuration write real files instead, because they depend on the order of files, on links
 * and on what the cache has read before.
 */
#include "Sites/HugoSite.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// A fixed zone keeps the expected days the same on every machine.
const Calendar utc{QTimeZone::utc()};

// All records share the root "R" unless a test changes it. The time is in seconds since 1970.
FileRecord record(const QString& path, std::optional<PostFacts> post = {}, double mtime = 1000)
{
    FileRecord file;
    file.rootID = "R";
    file.path = path;
    file.mtime = mtime;
    file.post = std::move(post);
    return file;
}

PostFacts facts(std::optional<QString> title, std::optional<QString> date, bool draft = false,
                std::optional<QString> note = {}, std::map<QString, QString> fields = {})
{
    // An empty map is passed on as no fields at all.
    return PostFacts(std::move(title), std::move(date), draft, std::move(note),
                     fields.empty() ? std::nullopt : std::optional(std::move(fields)));
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

HugoSite build(const RootPath& ref, const HugoConfig& config, const std::vector<FileRecord>& files,
               const QString& noteField = PostFacts::defaultNoteField)
{
    return PostIndex::site(
        ref, "Site", std::nullopt, config, QString("hugo.toml"), noteField, files,
        [](const QString& path) { return "/home/me/sites/" + path; }, utc);
}

Post post(const QString& path, const QString& title, std::optional<QDateTime> date = {})
{
    Post result;
    result.file = RootPath{"R", path};
    result.title = title;
    result.date = std::move(date);
    return result;
}

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

}  // namespace

TEST(SiteSystem, RawValuesAndTraits)
{
    EXPECT_EQ(fromRaw<SiteSystem>(u"hugo"), SiteSystem::hugo);
    // Stored names are compared with their letter case.
    EXPECT_EQ(fromRaw<SiteSystem>(u"Hugo"), std::nullopt);
    EXPECT_EQ(allCases<SiteSystem>().size(), 6u);
    EXPECT_EQ(kindPhrase(SiteSystem::hugo), "a Hugo site");
    EXPECT_EQ(kindPhrase(SiteSystem::hexo), "a Hexo site");
    EXPECT_EQ(kindPhrase(SiteSystem::markdown), "a blog");
    EXPECT_EQ(kindPhrase(SiteSystem::eleventy), "an Eleventy site");
    EXPECT_FALSE(builds(SiteSystem::markdown));
    EXPECT_TRUE(builds(SiteSystem::astro));
    EXPECT_EQ(staticKind(SiteSystem::jekyll), StaticBlog::Kind::jekyll);
    // Hugo has no static blog kind, so callers must be ready for an empty result.
    EXPECT_EQ(staticKind(SiteSystem::hugo), std::nullopt);
}

TEST(HugoSite, DerivedValues)
{
    HugoSite site;
    site.ref = RootPath{"R", "blog"};
    // Without a build folder of its own, a site is built where it lies.
    EXPECT_EQ(site.buildRef(), site.ref);
    EXPECT_FALSE(site.isChosen());
    site.system = SiteSystem::astro;
    EXPECT_FALSE(site.isChosen());
    site.chosenBlog = true;
    EXPECT_TRUE(site.isChosen());
    // A plain Markdown blog counts as chosen even with the flag off; the other systems tried here
    // need the flag.
    site.system = SiteSystem::markdown;
    site.chosenBlog = false;
    EXPECT_TRUE(site.isChosen());

    Post a = post("a.md", "A", day(2024, 2, 1));
    Post b = post("b.md", "B", day(2024, 1, 1));
    b.isDraft = true;
    Post c = post("c.md", "C");
    site.posts = {a, b, c};
    EXPECT_EQ(site.drafts(), std::vector<Post>{b});
    // Only the draft flag divides the posts: c has no date and still counts as published. The
    // order of the posts is kept.
    EXPECT_EQ(site.published(), (std::vector<Post>{a, c}));

    HugoSite other = site;
    // Changing one post's modification time has to be enough to make two sites differ, in the
    // comparison and in the hash.
    other.posts[2].modified = day(2024, 1, 1);
    EXPECT_NE(site, other);
    EXPECT_NE(qHash(site), qHash(other));
}

TEST(PostIndex, NewestFirst)
{
    // The date decides first. Equal dates go on to the title, where numbers are compared by value,
    // so "Post 2" comes before "Post 10".
    const Post dated = post("a.md", "Z", day(2024, 1, 1));
    const Post newer = post("b.md", "A", day(2024, 1, 2));
    const Post two = post("c.md", "Post 2", day(2024, 1, 1));
    const Post ten = post("d.md", "Post 10", day(2024, 1, 1));
    // By title this post would come before "Z"; the absent date puts it last all the same.
    const Post undated = post("e.md", "A");
    EXPECT_TRUE(PostIndex::newestFirst(newer, dated));
    EXPECT_TRUE(PostIndex::newestFirst(two, ten));
    // The reverse is checked too, because sorting needs an order that never puts two posts before
    // each other.
    EXPECT_FALSE(PostIndex::newestFirst(ten, two));
    EXPECT_TRUE(PostIndex::newestFirst(dated, undated));
    EXPECT_FALSE(PostIndex::newestFirst(undated, dated));
    EXPECT_TRUE(PostIndex::newestFirst(post("f.md", "Post 2"), post("g.md", "post 10")));
}

TEST(PostIndex, Posts)
{
    const std::vector<FileRecord> files{
        record("blog/content/_index.md"),
        record("blog/content/posts/_index.md"),
        record("blog/content/posts/trip/index.md", facts("Trip", "2024-03-01")),
        record("blog/content/notes.txt"),
        record("blog/content/Post.MARKDOWN", {}, 2000),
        record("blog/content/posts/draft.md",
               facts("Draft", "2024-02-01", true, "intro", {{"mood", "calm"}})),
        record("blog/content/posts/slugged.md",
               facts("Slugged", "2024-01-01", false, "ignored", {{"slug", "hello"}})),
        record("blog/content/posts/bad-date.md", facts("Bad date", "someday")),
        record("blog/themes/t/content/x.md", facts("Theme", "2024-05-05")),
        record("blog/contents/y.md"),
        record("other/content/z.md"),
    };
    // This record has the same kind of path but another root. Its date in 2030 would put it at the
    // top if the root were ignored.
    FileRecord elsewhere = record("blog/content/w.md", facts("Elsewhere", "2030-01-01"));
    elsewhere.rootID = "S";
    std::vector<FileRecord> all = files;
    all.push_back(elsewhere);

    const HugoSite site = build(RootPath{"R", "blog"}, {}, all);
    EXPECT_EQ(site.contentDir, "content");
    EXPECT_EQ(site.system, SiteSystem::hugo);
    EXPECT_EQ(site.configFile, "hugo.toml");
    QStringList titles;
    for (const Post& each : site.posts) titles.append(each.title);
    // Three dated posts come newest first, then the two without a date by title. Left out are both
    // _index.md files, the text file, the theme's own content, and "contents", which only begins
    // like the content folder. "Post" takes its title from the file name, and its upper-case
    // extension is accepted.
    EXPECT_EQ(titles, (QStringList{"Trip", "Draft", "Slugged", "Bad date", "Post"}));

    const Post& trip = site.posts[0];
    EXPECT_EQ(trip.file, (RootPath{"R", "blog/content/posts/trip/index.md"}));
    EXPECT_EQ(trip.date, day(2024, 3, 1));
    EXPECT_EQ(trip.section, "posts");
    // A post named index.md takes its address from its folder, here "trip".
    EXPECT_EQ(trip.pagePath, "posts/trip/");
    EXPECT_FALSE(trip.isDraft);
    EXPECT_EQ(trip.modified, QDateTime::fromSecsSinceEpoch(1000, QTimeZone::utc()));

    const Post& draft = site.posts[1];
    EXPECT_TRUE(draft.isDraft);
    EXPECT_EQ(draft.note, "intro");
    // The record does hold a note, but the post isn't a draft, so the note is dropped.
    EXPECT_EQ(site.posts[2].note, std::nullopt);
    // The slug replaces the file name in the last part of the address.
    EXPECT_EQ(site.posts[2].pagePath, "posts/hello/");
    // "someday" can't be read as a date. The post stays in the list and is sorted as undated.
    EXPECT_EQ(site.posts[3].date, std::nullopt);
    const Post& plain = site.posts[4];
    EXPECT_FALSE(plain.isDraft);
    EXPECT_EQ(plain.date, std::nullopt);
    // A file directly in the content folder belongs to no section.
    EXPECT_EQ(plain.section, std::nullopt);

    // Another note field takes that key's text.
    const HugoSite moody = build(RootPath{"R", "blog"}, {}, files, "mood");
    // The same records give "calm" instead of "intro", because the note is now read from the
    // draft's "mood" field.
    EXPECT_EQ(moody.posts[1].note, "calm");
}

// A stored time too far out for milliseconds is no time at all, whichever index reads it.
TEST(PostIndex, StoredTimesBeyondTheRangeAreAbsent)
{
    // 9.3e15 seconds are 9.3e18 milliseconds, just over the largest signed 64-bit number of about
    // 9.22e18; the other values lie further out on either side.
    for (const double seconds : {1e16, -1e16, 9.3e15, 1e300}) {
        EXPECT_FALSE(storedMoment(seconds).isValid()) << seconds;
        const HugoSite site =
            build(RootPath{"R", "blog"}, {},
                  {record("blog/content/a.md", facts("A", "2024-03-01"), seconds)});
        ASSERT_EQ(site.posts.size(), 1u);
        EXPECT_EQ(site.posts[0].modified, std::nullopt) << seconds;
    }
    // Fractions of a second are kept: 1.5 seconds become 1500 milliseconds.
    EXPECT_EQ(storedMoment(1.5), QDateTime::fromMSecsSinceEpoch(1500, QTimeZone::utc()));
}

TEST(PostIndex, ContentFolderAndAddress)
{
    const std::vector<FileRecord> files{record("posts/a.md"), record("content/b.md"),
                                        record("c.md")};
    HugoConfig config;
    // Slashes at both ends are dropped, so this means the folder "posts" in the site. The site's
    // own path is empty because it is the watched folder itself.
    config.contentDir = "/posts/";
    config.baseURL = "https://example.org/";
    HugoSite site = build(RootPath{"R", ""}, config, files);
    ASSERT_EQ(site.posts.size(), 1u);
    EXPECT_EQ(site.posts[0].file.path, "posts/a.md");
    EXPECT_EQ(site.baseURL, QUrl("https://example.org/"));
    EXPECT_TRUE(site.problems.isEmpty());

    // Once the slashes are gone nothing is left, and the default "content" is used.
    config.contentDir = "/";
    // Without a scheme this isn't taken as an address; only http and https addresses come through
    // in this test.
    config.baseURL = "example.org";
    site = build(RootPath{"R", ""}, config, files);
    EXPECT_EQ(site.contentDir, "content");
    ASSERT_EQ(site.posts.size(), 1u);
    EXPECT_EQ(site.posts[0].file.path, "content/b.md");
    EXPECT_EQ(site.baseURL, std::nullopt);

    config.baseURL = "ftp://example.org/";
    EXPECT_EQ(build(RootPath{"R", ""}, config, files).baseURL, std::nullopt);
    config.baseURL = "http://example.org/";
    EXPECT_EQ(build(RootPath{"R", ""}, config, files).baseURL, QUrl("http://example.org/"));
}

TEST(PostIndex, ContentFolderOutsideTheSiteIsRefused)
{
    const std::vector<FileRecord> files{record("a/b/x.md"), record("a/b/content/y.md"),
                                        record("a/z.md")};
    HugoConfig config;
    // This climbs above the site at a/b. The records a/b/x.md and a/z.md would turn up as posts if
    // the folder were followed or cut short instead of refused.
    config.contentDir = "../../..";
    HugoSite site = build(RootPath{"R", "a/b"}, config, files);
    EXPECT_EQ(site.contentDir, "content");
    ASSERT_EQ(site.posts.size(), 1u);
    EXPECT_EQ(site.posts[0].file.path, "a/b/content/y.md");
    ASSERT_EQ(site.problems.size(), 1);
    // The refusal is reported with the configured value, so the user can find the setting.
    EXPECT_TRUE(site.problems[0].contains("../../.."));

    config.contentDir = "posts/../content/.";  // resolves inside the site folder
    site = build(RootPath{"R", "a/b"}, config, files);
    EXPECT_TRUE(site.problems.isEmpty());
    EXPECT_EQ(site.contentDir, "content");
    // Going up is fine while the path stays inside: "x/.." cancels out and leaves "y". One more
    // ".." would leave the site, and there is no result.
    EXPECT_EQ(PostIndex::insideSite(u"x/../y"), "y");
    EXPECT_EQ(PostIndex::insideSite(u"x/../../y"), std::nullopt);
}

TEST(PostIndex, IgnoreFiles)
{
    const std::vector<FileRecord> files{record("content/a.draft.md"), record("content/b.md")};
    HugoConfig config;
    // The second pattern isn't a valid expression. It is skipped, and the first still hides
    // a.draft.md.
    config.ignoreFiles = QStringList{"\\.draft\\.md$", "(unclosed"};
    const HugoSite site = build(RootPath{"R", ""}, config, files);
    ASSERT_EQ(site.posts.size(), 1u);
    EXPECT_EQ(site.posts[0].file.path, "content/b.md");

    // Matched against the absolute path; a pattern that runs away is no match.
    const QString runaway = "content/" + QString(40, 'a') + "!.md";
    config.ignoreFiles = QStringList{"^/home/me/sites/content/b", "(a+)+$"};
    const HugoSite other =
        build(RootPath{"R", ""}, config, {record("content/b.md"), record(runaway)});
    ASSERT_EQ(other.posts.size(), 1u);
    // The first pattern hides b.md by its absolute path, while the runaway pattern hides nothing,
    // so only the long name is left.
    EXPECT_EQ(other.posts[0].file.path, runaway);
    config.ignoreFiles = QStringList{"(unclosed"};
    EXPECT_EQ(build(RootPath{"R", ""}, config, files).posts.size(), 2u);
}

TEST(PostIndex, ConfigurationFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString site = dir.filePath("site");
    write(site + "/hugo.toml", QByteArray("contentDir = \"posts\"\n"));
    write(site + "/config.toml",
          QByteArray("contentDir = \"other\"\nbaseURL = \"https://example.org/\"\n"));
    SiteConfigCache cache;
    auto [config, file] = PostIndex::config(site, cache);
    // The files are merged key by key: hugo.toml comes first and sets contentDir, and config.toml
    // only fills in baseURL, which is still open.
    EXPECT_EQ(config.contentDir, "posts");
    EXPECT_EQ(config.baseURL, "https://example.org/");
    EXPECT_EQ(file, "hugo.toml");

    // A file that is no text is passed over; the next readable one names the configuration.
    write(site + "/hugo.toml", QByteArray("contentDir = \"p\"\0x", 18));
    // The explicit length of 18 keeps the NUL byte in the file: 16 characters of setting, the NUL
    // and an "x". The size also falls from 21 bytes to 18, so the cache has to read the file anew.
    std::tie(config, file) = PostIndex::config(site, cache);
    EXPECT_EQ(config.contentDir, "other");
    EXPECT_EQ(file, "config.toml");

    // config/_default counts after the files at the top.
    write(site + "/config/_default/hugo.yaml", QByteArray("themesDir: t\ncontentDir: z\n"));
    std::tie(config, file) = PostIndex::config(site);
    // The folder's file adds themesDir, which no file at the top sets, but its contentDir "z"
    // loses to "other".
    EXPECT_EQ(config.themesDir, "t");
    EXPECT_EQ(config.contentDir, "other");
}

TEST(PostIndex, ConfigurationStaysInsideTheSite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString outside = dir.filePath("outside");
    write(outside + "/hugo.toml", QByteArray("baseURL = \"https://outside.example/\"\n"));
    // This copy is what the linked config folder would lead to, as config/_default/hugo.toml; the
    // copy above serves the linked file.
    write(outside + "/_default/hugo.toml", QByteArray("baseURL = \"https://outside.example/\"\n"));
    const QString site = dir.filePath("site");
    QDir().mkpath(site);
    // A linked configuration folder and a linked file that leads out are not read.
    ASSERT_TRUE(QFile::link(outside, site + "/config"));
    ASSERT_TRUE(QFile::link(outside + "/hugo.toml", site + "/hugo.toml"));
    auto [config, file] = PostIndex::config(site);
    EXPECT_EQ(config.baseURL, std::nullopt);
    EXPECT_EQ(file, std::nullopt);

    // A link to a file inside the site is read.
    write(site + "/real.toml", QByteArray("baseURL = \"https://inside.example/\"\n"));
    // This removes the link and not the file it points to. The name has to be free, because
    // QFile::link() doesn't replace an existing file.
    ASSERT_TRUE(QFile::remove(site + "/hugo.toml"));
    ASSERT_TRUE(QFile::link(site + "/real.toml", site + "/hugo.toml"));
    std::tie(config, file) = PostIndex::config(site);
    EXPECT_EQ(config.baseURL, "https://inside.example/");
}

TEST(SiteConfigCache, RereadsOnlyChangedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(dir.filePath("hugo.toml"), "contentDir = \"a\"\n");
    SiteConfigCache cache;
    EXPECT_EQ(cache.text(dir.path(), "hugo.toml"), "contentDir = \"a\"\n");
    // Two quick writes may carry the same modification time, so the test changes the length as
    // well.
    write(dir.filePath("hugo.toml"), "contentDir = \"bb\"\n");  // another size
    EXPECT_EQ(cache.text(dir.path(), "hugo.toml"), "contentDir = \"bb\"\n");
    EXPECT_EQ(cache.text(dir.path(), "missing.toml"), std::nullopt);
    EXPECT_EQ(cache.text(dir.path(), "../x.toml"), std::nullopt);
}
