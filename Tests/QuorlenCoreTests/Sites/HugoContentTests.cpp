/*
 * Checks how a Hugo content file is turned into its page address, title, introduction and outline
 * from its path and text. The path rules depend on whether the file is a bundle, an `index` file
 * whose folder stands for the post. The text rules share the need to skip front matter, code,
 * comments and shortcodes. The last test compares page paths with a listing recorded from Hugo
 * itself.
 */
#include "Sites/HugoContent.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using HugoContent::Outline;

namespace {

using Text = std::optional<QString>;

}  // namespace

TEST(HugoContent, PostsAndBundles)
{
    // Case does not matter and the last extension decides, so `a.b.md` is a post. `_index` files
    // describe a section and are neither post nor bundle.
    const struct {
        const char* path;
        bool post;
        bool bundle;
    } cases[] = {
        {"hello.MD", true, false},         {"notes.markdown", true, false},
        {"posts/_index.md", false, false}, {"_Index.Markdown", false, false},
        {"index.md", true, true},          {"a/Index.Markdown", true, true},
        {"hello.txt", false, false},       {"README", false, false},
        {"a.b.md", true, false},           {"posts/index.html", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HugoContent::isPost(QString::fromUtf8(c.path)), c.post) << c.path;
        EXPECT_EQ(HugoContent::isBundle(QString::fromUtf8(c.path)), c.bundle) << c.path;
    }
}

TEST(HugoContent, Sections)
{
    // The section is the nearest folder, not the topmost, so `posts/2024/hello.md` gives `2024`. A
    // bundle's own folder is the post, so the search starts one level higher and `posts/index.md`
    // has no section. Empty path parts are skipped.
    const struct {
        const char* path;
        Text section;
    } cases[] = {
        {"posts/hello.md", QString("posts")},
        {"hello.md", std::nullopt},
        {"posts/index.md", std::nullopt},
        {"posts/2024/hello.md", QString("2024")},
        {"posts/hello/index.md", QString("posts")},
        {"//posts//a.md", QString("posts")},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoContent::section(QString::fromUtf8(c.path)), c.section) << c.path;
}

TEST(HugoContent, PagePaths)
{
    // A url replaces the whole path, a slug just the last part, and a blank one counts as not set.
    // File names and slugs are lowercased with hyphens for spaces, while a url keeps its case and
    // spaces: `//x/My Page` becomes `x/My Page/`. The url also wins when both are given.
    const struct {
        const char* path;
        Text slug;
        Text url;
        const char* page;
    } cases[] = {
        {"posts/My First Post.md", {}, {}, "posts/my-first-post/"},
        {"posts/2024/trip/index.md", {}, {}, "posts/2024/trip/"},
        {"posts/a.md", QString("Hello World"), {}, "posts/hello-world/"},
        {"posts/a.md", QString(" Hello "), {}, "posts/hello/"},
        {"posts/a.md", QString("   "), {}, "posts/a/"},
        {"posts/a.md", {}, QString("/about/"), "about/"},
        {"posts/a.md", {}, QString("  "), "posts/a/"},
        {"posts/a.md", {}, QString("/"), ""},
        {"posts/a.md", {}, QString("/About"), "About/"},
        {"posts/a.md", {}, QString("blog/feed.xml"), "blog/feed.xml"},
        {"posts/a.md", QString("s"), QString("//x/My Page"), "x/My Page/"},
        {"index.md", {}, {}, ""},
        {"Index.md", QString("home"), {}, "home/"},
        {"Travel Notes/Day One.md", {}, {}, "travel-notes/day-one/"},
        {"/posts//b.md/", {}, {}, "posts/b/"},
        {"", {}, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoContent::pagePath(QString::fromUtf8(c.path), c.slug, c.url),
                  QString::fromUtf8(c.page))
            << c.path;
}

TEST(HugoContent, PublishedFiles)
{
    EXPECT_EQ(HugoContent::publishedFile(u"posts/a/"), "posts/a/index.html");
    EXPECT_EQ(HugoContent::publishedFile(u""), "index.html");
    EXPECT_EQ(HugoContent::publishedFile(u"feed.xml"), "feed.xml");
    EXPECT_EQ(HugoContent::publishedFile(u"blog/feed.xml"), "blog/feed.xml");
    // The closing slash is what makes this a folder; going by the dot alone would take `v1.2` for
    // a file.
    EXPECT_EQ(HugoContent::publishedFile(u"v1.2/"), "v1.2/index.html");
    // A folder page without its closing "/" gets its own index file, not a glued name.
    EXPECT_EQ(HugoContent::publishedFile(u"about"), "about/index.html");
}

TEST(HugoContent, FallbackTitles)
{
    // Hyphens and underscores become spaces and the first letter is capitalised. Only the last
    // extension goes, so `v1.2.final.md` keeps its dots. A bundle is named after its folder, or
    // `Index` when it has none. Capitalising can lengthen the text, as the `SS` row shows.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"posts/my-first_post.md", "My first post"},
        {"posts/road-trip/index.md", "Road trip"},
        {"index.md", "Index"},
        {"notes/v1.2.final.md", "V1.2.final"},
        {"\xc3\x9f-note.md", "SS note"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoContent::fallbackTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
}

TEST(HugoContent, Intros)
{
    // The introduction is the first paragraph of plain text, its lines joined by single spaces.
    // Headings, images, tables, HTML and shortcodes before it are skipped, but a heading after it
    // has begun ends it. A code block is left out without ending the paragraph, hence `Start after
    // fence`. An unclosed comment hides everything after it.
    const struct {
        const char* text;
        Text intro;
    } cases[] = {
        {"---\ntitle: x\n---\n# Title\n![img](a.png)\n\nFirst line\n  second line\n\nNext\n",
         QString("First line second line")},
        {"Para one\n## Heading\nMore\n", QString("Para one")},
        {"<!-- a\nlong comment\n-->\nText after\n", QString("Text after")},
        {"Begun\n<!-- open\nnot here\n", QString("Begun")},
        {"<!-- one line -->\nText\n", QString("Text")},
        {"Start\n```\ncode\n```\nafter fence\n\nx\n", QString("Start after fence")},
        {"{{< figure >}}\n| a | b |\n<div>\n---\nWords\n", QString("Words")},
        {"# Only a heading\n\n", std::nullopt},
        {"", std::nullopt},
        {"+++\ntitle = 'x'\n+++\nBody\n", QString("Body")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoContent::intro(QString::fromUtf8(c.text)), c.intro) << c.text;
}

TEST(HugoContent, Outlines)
{
    const Outline outline = HugoContent::outline(
        QString::fromUtf8("---\ntitle: Many words here\n---\n"
                          "# Title\n"
                          "One two - three!\n"
                          "```\nnot counted at all\n```\n"
                          "## A\n"
                          "Four <!-- hidden words --> five\n"
                          "six <!-- open\nstill hidden\nhidden --> seven\n"
                          "{{< shortcode words >}}\n"
                          "## B\n"
                          "### C\n"
                          "## A\n"
                          "caf\xc3\xa9 \xe2\x80\x94 2024 \xd0\xb4\xd0\xb0 ... !!\n"));
    // Three words come from the first text line, two from the next, then `six` and `seven`, and
    // three from the last line. Headings are not counted, nor are dashes or punctuation standing
    // alone.
    EXPECT_EQ(outline.words, 10);
    // Each entry is text, level and line. Lines count from 0 in the whole file, so the three front
    // matter lines put the title at 3.
    const std::vector<Outline::Heading> headings{
        {"Title", 1, 3}, {"A", 2, 8}, {"B", 2, 14}, {"C", 3, 15}, {"A", 2, 16}};
    EXPECT_EQ(outline.headings, headings);
    // Counts the level-two headings A, B and A; the title and the deeper C are left out.
    EXPECT_EQ(outline.sections(), 3);
    EXPECT_EQ(outline.line(u"A"), 8);
    EXPECT_EQ(outline.line(u"a"), std::nullopt);
    EXPECT_EQ(HugoContent::outline(u""), Outline());
}

// The page paths of the recorded site agree with what `hugo list all` printed for it.
TEST(HugoContent, RecordedSitePagePaths)
{
    QFile list(fixturePath(u"hugo/site-list-all.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One header row and five pages; the loop below starts at 1 to pass over the header.
    ASSERT_EQ(rows.size(), 6);
    // Page paths are worked out from values handed in, so the slug and url that two of the
    // recorded pages set are repeated here.
    const std::map<QString, std::pair<Text, Text>> frontMatter{
        {"posts/slugged.md", {QString("custom-slug"), std::nullopt}},
        {"notes/a-note.md", {std::nullopt, QString("/custom/url/")}},
    };
    const QString prefix = QStringLiteral("https://example.org/blog/");
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // A plain split is enough as long as no recorded field contains a comma, which would shift
        // the address out of column 7.
        const QStringList columns = rows[i].split(u',');
        // Hugo lists paths with the content folder in front, while page paths are worked out
        // relative to it.
        const QString path = columns[0].mid(QStringLiteral("content/").size());
        const auto found = frontMatter.find(path);
        const Text slug = found == frontMatter.end() ? Text() : found->second.first;
        const Text url = found == frontMatter.end() ? Text() : found->second.second;
        EXPECT_TRUE(HugoContent::isPost(path)) << path.toStdString();
        EXPECT_EQ(prefix + HugoContent::pagePath(path, slug, url), columns[7])
            << path.toStdString();
    }
}
