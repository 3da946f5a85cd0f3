/*
 * Covers how Jekyll and Hexo sites are found and read. Marker files by folder go to find(), which
 * picks the sites and their systems; records, a configuration and a system go to site(), which
 * gives the posts with their dates, drafts and page addresses. Two kinds of check back this up:
 * small hand-made record lists, and a fixture site whose page lists were recorded from a real
 * Jekyll build.
 */
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "SiteIndexFixture.h"
#include "Sites/StaticSiteIndex.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::site_fixture;

namespace {

std::vector<StaticSiteIndex::Found> find(const ProjectDetector::MarkerMap& markers,
                                         const Files& files = {})
{
    // The reader is passed as a callback, so find() sees only the package files a test has put
    // into the set.
    return StaticSiteIndex::find(markers, [&](const QString& path) { return files.text(path); });
}

// The pointer leads into the site's own list and holds only as long as that site does. It is null
// when no post has the path.
const Post* postAt(const HugoSite& site, const char* path)
{
    for (const Post& post : site.posts) {
        if (post.file.path == QString::fromUtf8(path)) return &post;
    }
    return nullptr;
}

}  // namespace

TEST(StaticSiteIndex, FindsOnlyOutermostSites)
{
    using Found = StaticSiteIndex::Found;
    Files files;
    // Both folders name hexo in their package file, so the difference between them comes from the
    // configuration file alone.
    files.bytes["hx/package.json"] = R"({"dependencies": {"hexo": "7"}})";
    files.bytes["toml/package.json"] = R"({"dependencies": {"hexo": "7"}})";
    const ProjectDetector::MarkerMap markers{{"docs", {"_config.yml", "_posts"}},
                                             {"docs/blog", {"_config.yml", "_posts"}},
                                             {"docs2", {"_config.yml"}},
                                             {"docs2/blog", {"_posts"}},
                                             {"hx", {"_config.yml", "package.json"}},
                                             {"toml", {"_config.toml", "package.json", "_posts"}},
                                             {"inc", {"_config.yml"}},
                                             {"inc/_includes", {"_posts"}},
                                             {"inc/a/b", {"_posts"}}};
    // "docs/blog" lies inside "docs" and is hidden by it. "docs2" counts because its _posts folder
    // is one level down, in "blog". "toml" is Jekyll despite its hexo package, since its
    // configuration is _config.toml. "inc" is no site: its posts lie in an underscore folder or
    // two levels down.
    EXPECT_EQ(find(markers, files), (std::vector<Found>{{"docs", SiteSystem::jekyll},
                                                        {"docs2", SiteSystem::jekyll},
                                                        {"hx", SiteSystem::hexo},
                                                        {"toml", SiteSystem::jekyll}}));
    // A site at the top of the watched folder hides every other.
    EXPECT_EQ(find({{"", {"_config.yml", "_posts"}}, {"docs", {"_config.yml", "_posts"}}}),
              (std::vector<Found>{{"", SiteSystem::jekyll}}));
}

TEST(StaticSiteIndex, JekyllPosts)
{
    // Five of these nine records become posts. The others are left out for a name without a date,
    // a place inside _includes, a folder outside the site, and another root.
    const std::vector<FileRecord> files{
        record("site/blog/_posts/2024-03-05-hello-world.md"),
        record("site/_drafts/idea.md", facts({}, {}, {}, false, "intro")),
        record("site/travel/_drafts/trip.md"),
        record("site/_posts/2024-01-02-gone.md",
               [] {
                   auto f = facts("Gone", "2024-01-02");
                   f.published = false;
                   return f;
               }()),
        record("site/_posts/2024-01-03-about.md", facts("About", {}, {{"permalink", "/about/"}})),
        record("site/_posts/not-dated.md"),
        record("site/_includes/_posts/2024-01-01-x.md"),
        record("other/_posts/2024-01-01-y.md"),
        record("site/_posts/2024-01-01-z.md", {}, 0, "S")};
    StaticBlog::Config config(u"permalink: pretty\n");
    const HugoSite site =
        StaticSiteIndex::site({"R", "site"}, "Site", std::nullopt, SiteSystem::jekyll, config,
                              "_config.yml", "working_on", files, utc);
    ASSERT_EQ(site.posts.size(), 5u);
    const Post* hello = postAt(site, "site/blog/_posts/2024-03-05-hello-world.md");
    ASSERT_TRUE(hello);
    // Everything here comes from the path, as the record has no facts: the title and date from the
    // file name, the section from the folder above _posts.
    EXPECT_EQ(hello->title, "Hello world");
    EXPECT_EQ(hello->date, day(2024, 3, 5));
    EXPECT_EQ(hello->section, "blog");
    EXPECT_FALSE(hello->isDraft);
    // The pretty style gives category, date and slug, each as a folder.
    EXPECT_EQ(hello->pagePath, "blog/2024/03/05/hello-world/");
    const Post* idea = postAt(site, "site/_drafts/idea.md");
    ASSERT_TRUE(idea);
    EXPECT_TRUE(idea->isDraft);
    EXPECT_EQ(idea->note, "intro");
    EXPECT_EQ(idea->date, day(1970, 1, 4));  // the start of its modification day
    // A draft's categories are the folders in front of its drafts folder.
    EXPECT_EQ(postAt(site, "site/travel/_drafts/trip.md")->section, "travel");
    // A post marked as not published is listed as a draft, although it lies in _posts.
    EXPECT_TRUE(postAt(site, "site/_posts/2024-01-02-gone.md")->isDraft);
    // The post's own permalink wins over the site's style, and its leading slash is dropped.
    EXPECT_EQ(postAt(site, "site/_posts/2024-01-03-about.md")->pagePath, "about/");
    EXPECT_EQ(site.posts.front().title, "Hello world");  // newest first
    // The drafts folder is given with the site's path in front, the output folder only by its name
    // within the site.
    EXPECT_EQ(site.draftsFolder, "site/_drafts");
    EXPECT_EQ(site.outputDir, "_site");
}

TEST(StaticSiteIndex, HexoPosts)
{
    const std::vector<FileRecord> files{
        record("blog/source/_posts/2024/trip.md", facts("Trip", "2024-02-01")),
        record("blog/source/_posts/moved.md",
               facts("Moved", "2024-02-02", {{"permalink", "/notes/x.html"}})),
        record("blog/source/_drafts/later.md"), record("blog/source/about.md")};
    const HugoSite site = StaticSiteIndex::site(
        {"R", "blog"}, "Blog", std::nullopt, SiteSystem::hexo,
        StaticBlog::Config(u"post_asset_folder: true\n"), "_config.yml", "working_on", files, utc);
    // about.md lies in source but in neither _posts nor _drafts, so it is no post.
    ASSERT_EQ(site.posts.size(), 3u);
    const Post* trip = postAt(site, "blog/source/_posts/2024/trip.md");
    // The date comes first and then the whole path below _posts, "2024/trip", so the year appears
    // twice. That subfolder doesn't become a section.
    EXPECT_EQ(trip->pagePath, "2024/02/01/2024/trip/");
    EXPECT_EQ(trip->section, std::nullopt);
    // A permalink ending in a file name gets no slash at the end, unlike the folder addresses.
    EXPECT_EQ(postAt(site, "blog/source/_posts/moved.md")->pagePath, "notes/x.html");
    EXPECT_TRUE(postAt(site, "blog/source/_drafts/later.md")->isDraft);
    EXPECT_EQ(site.contentDir, "source");
    EXPECT_EQ(site.postsFolder, "blog/source/_posts");
    EXPECT_TRUE(site.postAssets);

    const HugoSite top =
        StaticSiteIndex::site({"R", ""}, "Top", std::nullopt, SiteSystem::hexo,
                              StaticBlog::Config(u"source_dir: src/\n"), {}, "working_on", {}, utc);
    // The trailing slash of source_dir is dropped, and with an empty site path no slash is put in
    // front of the folders below.
    EXPECT_EQ(top.contentDir, "src");
    EXPECT_EQ(top.staticDir, "src");
    // This holds even without a configuration file name or any records: the folder follows from
    // the settings alone.
    EXPECT_EQ(top.draftsFolder, "src/_drafts");
}

TEST(StaticSiteIndex, ConfigReadsTheFirstReadableFileInsideTheSite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile yaml(dir.filePath("_config.yaml"));
    ASSERT_TRUE(yaml.open(QIODevice::WriteOnly));
    yaml.write("url: https://example.org\nbaseurl: /blog\n");
    yaml.close();
    const auto [config, file] = StaticSiteIndex::config(dir.path(), SiteSystem::jekyll);
    // There is no _config.yml in the folder, so the other spelling is read, and the name returned
    // says which file it was.
    EXPECT_EQ(file, "_config.yaml");
    // The address joins url and baseurl and ends in a slash.
    EXPECT_EQ(config.address(), QUrl("https://example.org/blog/"));
    const auto [none, noFile] = StaticSiteIndex::config(dir.filePath("missing"), SiteSystem::hexo);
    // A folder that doesn't exist gives no file name, and the configuration still comes back.
    EXPECT_EQ(noFile, std::nullopt);
}

// The posts read from the index records of a fixture site give the pages that Jekyll itself
// built from it (one recorded list per permalink setting): categories given as a list, in
// brackets, or as words, and the folders above a drafts folder.
TEST(StaticSiteIndex, JekyllPagesAreTheFilesJekyllBuilds)
{
    const QString folder = QStringLiteral("blogs/jekyll-site/");
    const QString site = support::fixturePath(folder);
    std::vector<FileRecord> files;
    // Hidden files are listed as well, so it is left to the index to decide what is a post.
    QDirIterator it(site, {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are taken relative to the site, which matches the empty site path used below.
        const QString path = QDir(site).relativeFilePath(it.next());
        const auto matter =
            FrontMatter::make(MarkdownDocument(support::readFixture(folder + path)));
        // A file without front matter is kept, with no facts. The records carry the fixed default
        // time and not the file's own, so a draft dated by its modification day gets the same
        // address after every checkout.
        files.push_back(record(path, matter ? PostFacts::make(*matter) : std::nullopt));
    }
    // A wrong fixture path would yield no records; stopping here is clearer than seven failed
    // comparisons.
    ASSERT_GT(files.size(), 10u);

    for (const char* style : {"date", "pretty", "ordinal", "weekdate", "none", "custom", "short"}) {
        SCOPED_TRACE(style);
        const QString name = QString::fromUtf8(style);
        const StaticBlog::Config config(
            support::readFixture(folder + QStringLiteral("_permalink-%1.yml").arg(name)));
        const HugoSite read =
            StaticSiteIndex::site({"R", ""}, "Site", std::nullopt, SiteSystem::jekyll, config,
                                  "_config.yml", "working_on", files, utc);
        QStringList built;
        // The recorded lists hold files, so each page address is first turned into the file that
        // would be built for it.
        for (const Post& post : read.posts) built << StaticBlog::builtFile(post.pagePath);
        // Posts come newest first, which says nothing about the order of the recorded list, so
        // both sides are sorted.
        built.sort();
        QStringList recorded =
            support::readFixture(folder + QStringLiteral("built-%1.txt").arg(name))
                .split(u'\n', Qt::SkipEmptyParts);
        recorded.sort();
        // Comparing one text with a line per file lets a failure show which pages differ.
        EXPECT_EQ(built.join(u'\n').toStdString(), recorded.join(u'\n').toStdString());
    }
}

// Hexo reads a post's slug out of its name with the site's `new_post_name`.
TEST(StaticSiteIndex, HexoSlugsFollowTheNewPostName)
{
    const std::vector<FileRecord> files{
        record("source/_posts/2016-02-28-hexo-3-2-released.md", facts("Released", "2016-02-28")),
        record("source/_posts/no-date.md", facts("Plain", "2016-03-01")),
    };
    // Builds a site from the same two records with the given settings, so a difference in the
    // addresses can only come from the configuration.
    const auto pagePaths = [&](QStringView config) {
        const HugoSite site = StaticSiteIndex::site({"R", ""}, "Hexo", std::nullopt,
                                                    SiteSystem::hexo, StaticBlog::Config(config),
                                                    "_config.yml", "working_on", files, utc);
        QStringList paths;
        for (const Post& post : site.posts) paths << post.pagePath;
        // Sorting keeps the expected lists independent of the order of the posts.
        paths.sort();
        return paths;
    };
    // The pattern takes the date off the front of the first name and leaves the digits in
    // "hexo-3-2-released" alone. "no-date" doesn't fit the pattern, so its whole name is the slug.
    EXPECT_EQ(pagePaths(u"new_post_name: :year-:month-:day-:title.md\n"),
              QStringList({"2016/02/28/hexo-3-2-released/", "2016/03/01/no-date/"}));
    // Without the setting the whole name is the slug.
    EXPECT_EQ(pagePaths(u""),
              QStringList({"2016/02/28/2016-02-28-hexo-3-2-released/", "2016/03/01/no-date/"}));
}
