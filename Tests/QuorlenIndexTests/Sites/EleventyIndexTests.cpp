/*
 * Tests how Eleventy sites are found and read, from file records and contents held in memory. The
 * tests follow the order of the work: configuration files give roots with their folders and
 * address, a root selects its input files, those give the blog folders, and a blog folder becomes
 * a site with posts. Paths in records start at the watched folder, so a root in a subfolder has
 * its own path in front of its input folder.
 */
#include "SiteIndexFixture.h"
#include "Sites/EleventyIndex.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::site_fixture;

namespace {

ReadBytes reader(const Files& files)
{
    // Refers to the caller's `files` without copying it, so the object has to live as long as the
    // reader is used.
    return [&](const QString& path) { return files(path); };
}

// Keeps the order of the records, so the comparisons below also check that filtering does not
// reorder them.
QStringList paths(const std::vector<FileRecord>& records)
{
    QStringList result;
    for (const FileRecord& record : records) result.append(record.path);
    return result;
}

}  // namespace

TEST(EleventyIndex, Roots)
{
    Files files;
    files.bytes["site/eleventy.config.js"] =
        "export default { dir: { input: \"src\", output: \"_site\" } }";
    // Lies in the data folder under the configured input, `site/src`; the address is found there
    // and gets a closing slash.
    files.bytes["site/src/_data/metadata.json"] = R"({"url": "https://example.org"})";
    const auto roots = EleventyIndex::roots({{"site", {"eleventy.config.js", ".eleventy.js"}},
                                             {"site/docs", {".eleventy.js"}},
                                             {"other", {"package.json"}}},
                                            "R", reader(files));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].configFile, "eleventy.config.js");
    EXPECT_EQ(roots[0].input(), "site/src");
    EXPECT_EQ(roots[0].address, QUrl("https://example.org/"));
    EXPECT_EQ(roots[1].ref.path, "site/docs");
    // No contents are given for this root's configuration file. It still counts as a root, with
    // the default folders and no address.
    EXPECT_EQ(roots[1].dirs, Eleventy::Dirs());
    EXPECT_EQ(roots[1].address, std::nullopt);
}

TEST(EleventyIndex, InputFilesAndBlogs)
{
    EleventyIndex::Root root;
    root.ref = {"R", ""};
    root.dirs = Eleventy::Dirs(u"dir: { input: \"src\" }");
    const std::vector<FileRecord> records{record("src/posts/a.md"), record("_site/posts/a.md"),
                                          record("notes/b.md"), record("src/notes/c.md")};
    // Only files under `src` are input here. The plain root below takes the whole folder except
    // `_site`, the default output, whose pages would otherwise count twice.
    EXPECT_EQ(paths(EleventyIndex::inputFiles(root, records)),
              (QStringList{"src/posts/a.md", "src/notes/c.md"}));
    EleventyIndex::Root plain;
    plain.ref = {"R", ""};
    EXPECT_EQ(paths(EleventyIndex::inputFiles(plain, records)),
              (QStringList{"src/posts/a.md", "notes/b.md", "src/notes/c.md"}));

    // A data file that tags its folder's pages as posts makes a blog folder.
    Files files;
    files.bytes["src/posts/posts.json"] = R"({"tags": "posts"})";
    files.bytes["src/notes/notes.11tydata.js"] = "module.exports = { tags: [\"notes\"] }";
    // `src/notes` has a data file too, but its tag is "notes", not "posts". A single undated file
    // is enough for `src/posts`, because the tag decides.
    EXPECT_EQ(EleventyIndex::blogs(root, records, reader(files)), QStringList{"src/posts"});
    files.bytes["src/notes/notes.11tydata.js"] = "module.exports = { tags: ['posts'] }";
    // Sorted by path: `src/notes` comes first although its record is last.
    EXPECT_EQ(EleventyIndex::blogs(root, records, reader(files)),
              (QStringList{"src/notes", "src/posts"}));

    // Without tagged folders: exactly one blog-like folder, or none.
    std::vector<FileRecord> dated;
    for (const char* name : {"2024-01-01-a.md", "2024-01-02-b.md", "2024-01-03-c.md"})
        dated.push_back(record(QStringLiteral("src/journal/") + QString::fromUtf8(name)));
    EXPECT_EQ(EleventyIndex::blogs(root, dated, reader({})), QStringList{"src/journal"});
    // Adds to `dated`, so `src/journal` and `src/log` now look equally like blogs, and neither is
    // chosen.
    for (const char* name : {"2024-01-01-a.md", "2024-01-02-b.md", "2024-01-03-c.md"})
        dated.push_back(record(QStringLiteral("src/log/") + QString::fromUtf8(name)));
    EXPECT_TRUE(EleventyIndex::blogs(root, dated, reader({})).isEmpty());
}

TEST(EleventyIndex, Site)
{
    EleventyIndex::Root root;
    root.ref = {"R", "site"};
    root.dirs = Eleventy::Dirs(u"input: \"src\"");
    root.configFile = "eleventy.config.js";
    // A permalink of "false" tells Eleventy to write no page, so this post is expected as a draft.
    auto hidden = facts("Hidden", "2024-01-05", {{"permalink", "false"}}, false, "ending");
    const std::vector<FileRecord> records{
        record("site/src/posts/2024-05-01-trip/index.md"),
        record("site/src/posts/trip/photos/index.md"),
        record("site/src/posts/hello.md", facts("Hello", "2024-04-01")),
        record("site/src/posts/hidden.md", hidden)};
    const HugoSite site = EleventyIndex::site({"R", "site/src/posts"}, root, "Blog", std::nullopt,
                                              false, records, utc);
    EXPECT_EQ(site.system, SiteSystem::eleventy);
    EXPECT_EQ(site.buildRoot, (RootPath{"R", "site"}));
    EXPECT_EQ(site.configFile, "eleventy.config.js");
    QStringList titles;
    for (const Post& post : site.posts) titles.append(post.title);
    // Newest first. Three of the four records are posts: `trip/photos/index.md` lies too deep in
    // the blog folder to be one.
    EXPECT_EQ(titles, (QStringList{"Hello", "Hidden", "Trip"}));
    EXPECT_EQ(site.posts[0].pagePath, "posts/hello/");
    EXPECT_TRUE(site.posts[1].isDraft);
    EXPECT_EQ(site.posts[1].note, "ending");
    // The day in the folder name is not used as the date; it is dropped from the title "Trip" but
    // stays in the page path.
    EXPECT_EQ(site.posts[2].date, day(1970, 1, 4));
    EXPECT_EQ(site.posts[2].pagePath, "posts/2024-05-01-trip/");

    EleventyIndex::Root own;
    own.ref = {"R", "blog"};
    // The blog folder is the Eleventy root itself here, and no separate build root is expected.
    EXPECT_EQ(
        EleventyIndex::site({"R", "blog"}, own, "Blog", std::nullopt, true, {}, utc).buildRoot,
        std::nullopt);
}
