/*
 * Tests how Astro sites are found and read, using file records and file contents held in memory.
 * The first test goes from folder listings to roots and their collections, the second from a root
 * and a folder to a finished site with posts. `Files` serves the contents and counts the reads,
 * which lets the second test check how many files are opened.
 */
#include "SiteIndexFixture.h"
#include "Sites/AstroIndex.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::site_fixture;

namespace {

ReadBytes reader(const Files& files)
{
    // Keeps a reference to `files`, which therefore has to outlive the reader. Contents changed
    // later are seen, and reads are counted in the test's own object.
    return [&](const QString& path) { return files(path); };
}

}  // namespace

TEST(AstroIndex, RootsWithTwoCollections)
{
    Files files;
    files.bytes["web/astro.config.mjs"] = "export default { site: 'https://example.org' }";
    // Names a folder that does have a file, `web/src/other/d.md`, yet no such collection is
    // expected: `src/content.config.ts` wins over this one.
    files.bytes["web/src/content/config.ts"] = "glob({ base: './src/other' })";
    files.bytes["web/src/content.config.ts"] =
        "const blog = defineCollection({ loader: glob({ base: './src/blog' }) });\n"
        "const notes = defineCollection({ loader: glob({ base: \"./src/notes\" }) });\n"
        "const empty = defineCollection({ loader: glob({ base: './src/empty' }) });";
    const std::vector<FileRecord> records{
        record("web/src/blog/a.md", facts("A", "2024-01-01")), record("web/src/blog/b.mdx"),
        record("web/src/notes/c.md"), record("web/src/other/d.md")};
    // `astro.config.ts` is listed first but has no contents in `files`, so the root is expected to
    // take the `.mjs` file. The folder with only a `package.json` gives no root.
    const auto roots = AstroIndex::roots(
        {{"web", {"astro.config.ts", "astro.config.mjs"}}, {"plain", {"package.json"}}}, "R",
        records, reader(files));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].configFile, "astro.config.mjs");
    EXPECT_EQ(roots[0].config.site, "https://example.org");
    // The blog has two files, one of them with dated front matter, hence 2 and 1. The `empty`
    // collection is declared but has no files and is left out.
    EXPECT_EQ(roots[0].collections, (std::vector<AstroIndex::Collection>{{"web/src/blog", 2, 1},
                                                                         {"web/src/notes", 1, 0}}));

    // Without a content configuration, collections come from the content folder.
    const auto found =
        AstroIndex::roots({{"", {"astro.config.mjs"}}}, "R",
                          {record("src/content/blog/a.md"), record("src/content/blog/2024/b.mdx"),
                           record("src/content/readme.md")},
                          reader({}));
    ASSERT_EQ(found.size(), 1u);
    // The file in the `2024` subfolder counts towards `blog`, which makes two; `readme.md` lies
    // directly in the content folder and belongs to no collection.
    EXPECT_EQ(found[0].collections,
              (std::vector<AstroIndex::Collection>{{"src/content/blog", 2, 0}}));
}

TEST(AstroIndex, SiteSamplesTheThirtyNewestFiles)
{
    Files files;
    std::vector<FileRecord> records;
    for (int i = 0; i < 31; ++i) {
        const QString path = QStringLiteral("src/blog/p%1.md").arg(i);
        // Modification times run from 1000 to 1030, so the thirty newest are `p1` to `p30` and
        // `p0` is never opened, though it still becomes a post.
        records.push_back(record(path, facts(QStringLiteral("P%1").arg(i)), 1000.0 + i));
        // Only the oldest file (outside the sample) says draft and publishDate.
        files.bytes[path] =
            i == 0 ? "---\ndraft: true\npublishDate: 2024-01-01\n---\n" : "---\ntitle: x\n---\n";
    }
    AstroIndex::Root root;
    root.ref = {"R", ""};
    root.configFile = "astro.config.mjs";
    root.config = Astro::Config(u"site: 'https://example.org', base: '/docs'");
    HugoSite site = AstroIndex::site({"R", "src/blog"}, root, "Blog", std::nullopt, false, records,
                                     reader(files), utc);
    EXPECT_EQ(files.reads, 30);
    EXPECT_FALSE(site.usesDraft);
    EXPECT_EQ(site.dateKey, "pubDate");
    EXPECT_EQ(site.posts.size(), 31u);

    // One more recent file with those keys brings them into the sample.
    records.push_back(record("src/blog/2024-06-01-new.md", {}, 5000.0));
    files.bytes["src/blog/2024-06-01-new.md"] = "---\ndraft: false\npublishDate: 2024-06-01\n---\n";
    // The counter adds up over calls and has to start again. The sample is now the new file and
    // `p30` down to `p2`, thirty files again.
    files.reads = 0;
    site = AstroIndex::site({"R", "src/blog"}, root, "Blog", std::nullopt, false, records,
                            reader(files), utc);
    EXPECT_EQ(files.reads, 30);
    EXPECT_TRUE(site.usesDraft);
    EXPECT_EQ(site.dateKey, "publishDate");
    // The title drops the day from the file name, while the page path below keeps it.
    EXPECT_EQ(site.posts.front().title, "New");
    EXPECT_EQ(site.posts.front().date, day(2024, 6, 1));
    EXPECT_EQ(site.posts.front().pagePath, "blog/2024-06-01-new/");
    EXPECT_EQ(site.baseURL, QUrl("https://example.org/docs/"));
    EXPECT_EQ(site.system, SiteSystem::astro);
    EXPECT_EQ(site.buildRoot, (RootPath{"R", ""}));
    EXPECT_EQ(site.draftsFolder, "src/blog");
    EXPECT_EQ(site.staticDir, "public");
}
