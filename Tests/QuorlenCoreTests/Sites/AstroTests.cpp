/*
 * Checks the support for Astro sites, which works on text: settings and collection folders are
 * picked out of JavaScript source without running it, and values it cannot read as plain strings
 * are skipped. Further tests follow a post from its file name to its page path, from its front
 * matter to its day, and through creation and publishing. The last one covers the preview command
 * and finding the server's address in its output.
 */
#include "Mutations/RefusalOutcome.h"
#include "Sites/Astro.h"
#include "Sites/StaticBlog.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Sets all three settings, so that a comparison covers the whole configuration and not just the
// value a case is about.
Astro::Config config(std::optional<QString> site, const char* base, const char* outDir)
{
    Astro::Config c;
    c.site = std::move(site);
    c.base = QString::fromUtf8(base);
    c.outDir = QString::fromUtf8(outDir);
    return c;
}

}  // namespace

TEST(Astro, Settings)
{
    EXPECT_EQ(Astro::configs().front(), QStringLiteral("astro.config.mjs"));
    EXPECT_EQ(Astro::collectionConfigs().size(), 8);
    EXPECT_EQ(Astro::Config(), config(std::nullopt, "", "dist"));
    // Slashes around base and outDir are trimmed, so '/docs/' becomes "docs" and './build/site/'
    // becomes "build/site". When nothing remains, as with "./" or ' / ', the default applies. A
    // template literal with a placeholder has no fixed value and leaves site unset, and "website"
    // must not be taken for "site".
    const struct {
        const char* script;
        Astro::Config config;
    } cases[] = {
        {"export default defineConfig({\n  site: 'https://example.org',\n  base: '/docs/',\n});",
         config(QStringLiteral("https://example.org"), "docs", "dist")},
        {"export default defineConfig({ site: `https://${host}`, outDir: \"./\" });",
         config(std::nullopt, "", "dist")},
        {"export default { outDir: './build/site/', base: ' / ' }",
         config(std::nullopt, "", "build/site")},
        {"const website: 'x'; // no config", config(std::nullopt, "", "dist")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Astro::Config(QString::fromUtf8(c.script)), c.config) << c.script;

    // The site's trailing slash and the bare base are joined with single slashes, and the address
    // ends in one. A site without a scheme gives no address.
    EXPECT_EQ(config(QStringLiteral("http://127.0.0.1:4321/"), "docs", "dist").address(),
              QUrl("http://127.0.0.1:4321/docs/"));
    EXPECT_EQ(config(QStringLiteral("https://example.org"), "", "dist").address(),
              QUrl("https://example.org/"));
    EXPECT_EQ(config(QStringLiteral("example.org"), "", "dist").address(), std::nullopt);
    EXPECT_EQ(Astro::Config().address(), std::nullopt);
}

TEST(Astro, CollectionsAndPosts)
{
    // The base is found on either side of the pattern and in either quote style, and a leading
    // "./" and trailing slash are removed. The template literal `${root}/x` gives no folder.
    const QString content = QStringLiteral(
        "const blog = defineCollection({ loader: glob({ pattern: '**/*.md', base: "
        "'./src/content/blog' }) });\n"
        "const notes = defineCollection({ loader: glob({ base: \"src/notes/\", pattern: '*.mdx' }) "
        "});\n"
        "const db = { database: 'store', base: `${root}/x`, other: './' };\n");
    EXPECT_EQ(Astro::globBases(content), (QStringList{"src/content/blog", "src/notes", "store"}));
    EXPECT_TRUE(Astro::globBases(u"export const collections = {};").isEmpty());

    // The extension is compared without regard to case and must belong to the last path component,
    // so "md" and "c.md/readme" are no posts.
    for (const char* post : {"a.md", "b/C.MDX", "d.markdown"})
        EXPECT_TRUE(Astro::isPost(QString::fromUtf8(post))) << post;
    for (const char* other : {"a.mdown", "b.astro", "md", "c.md/readme"})
        EXPECT_FALSE(Astro::isPost(QString::fromUtf8(other))) << other;

    // The path is lower-cased, loses its extension and drops a final "index", so "2024/index.md"
    // becomes "blog/2024/". A slug replaces the file's part of the path and has its outer slashes
    // trimmed. A slug that is present but empty differs from nullopt: it gives the collection's
    // root instead of falling back to "x".
    const struct {
        const char* collection;
        const char* inside;
        std::optional<QString> slug;
        const char* path;
    } pages[] = {
        {"src/content/blog", "First-Post.md", std::nullopt, "blog/first-post/"},
        {"src/content/blog", "2024/index.md", std::nullopt, "blog/2024/"},
        {"src/content/blog", "index.md", std::nullopt, "blog/"},
        {"src/content/blog/", "x.md", QStringLiteral("/My/Slug/"), "blog/my/slug/"},
        {"src/content/blog", "x.md", QString(), "blog/"},
    };
    for (const auto& c : pages)
        EXPECT_EQ(
            Astro::pagePath(QString::fromUtf8(c.collection), QString::fromUtf8(c.inside), c.slug),
            QString::fromUtf8(c.path))
            << c.inside;
}

TEST(Astro, Days)
{
    // A value that starts in ISO form is cut to its date part. Month-first forms are parsed and
    // padded, so "Mar 5 2024" becomes "2024-03-05", and they must name a real day: "Feb 30 2024"
    // gives nothing.
    const struct {
        const char* written;
        std::optional<QString> day;
    } cases[] = {
        {"2024-03-05", QStringLiteral("2024-03-05")},
        {"2024-03-05T10:00:00Z", QStringLiteral("2024-03-05")},
        {"2024-13-45", QStringLiteral("2024-13-45")},  // as written, unchecked
        {"Mar 5 2024", QStringLiteral("2024-03-05")},
        {"Jul 08 2022", QStringLiteral("2022-07-08")},
        {"March 5, 2024", QStringLiteral("2024-03-05")},
        {"Mar 5, 2024", QStringLiteral("2024-03-05")},
        {"  December 25 2023 ", QStringLiteral("2023-12-25")},
        {"Feb 30 2024", std::nullopt},
        {"5 March 2024", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Astro::dayOf(QString::fromUtf8(c.written)), c.day) << c.written;

    using Fields = std::map<QString, QString>;
    const Fields both{{"pubDate", "Mar 5 2024"}, {"publishDate", "2020-01-01"}};
    const Fields unreadable{{"pubDate", "soon"}, {"publishDate", "2020-01-01"}};
    const Fields onlyPublish{{"publishDate", "2020-01-01"}};
    // A readable pubDate wins, then the day passed as second argument, then publishDate. An
    // unreadable pubDate is skipped and does not end the search, so "soon" leads to 2023-02-02, or
    // to 2020-01-01 when no day is passed.
    EXPECT_EQ(Astro::day(both, QStringLiteral("2023-02-02")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Astro::day(unreadable, QStringLiteral("2023-02-02")), QStringLiteral("2023-02-02"));
    EXPECT_EQ(Astro::day(onlyPublish, std::nullopt), QStringLiteral("2020-01-01"));
    EXPECT_EQ(Astro::day(unreadable, std::nullopt), QStringLiteral("2020-01-01"));
    EXPECT_EQ(Astro::day(std::nullopt, std::nullopt), std::nullopt);

    // The pubDate key wins from the second list although the first already has date, so list order
    // does not decide. With no keys to go by, pubDate is the default.
    EXPECT_EQ(Astro::dateKey({{"title", "date"}, {"title", "pubDate"}}), QStringLiteral("pubDate"));
    EXPECT_EQ(Astro::dateKey({{"publishDate"}}), QStringLiteral("publishDate"));
    EXPECT_EQ(Astro::dateKey({{"date"}, {"publishDate"}}), QStringLiteral("date"));
    EXPECT_EQ(Astro::dateKey({}), QStringLiteral("pubDate"));
}

TEST(Astro, Publishing)
{
    // Publishing turns draft to false and adds the date under the given key, unless the post
    // already has a date under another known key. A post without a draft line counts as published.
    // The outcome helper turns a refusal into text, so one table holds both kinds of result.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"---\ntitle: T\ndraft: true\n---\nBody\n",
         "---\ntitle: T\ndraft: false\npubDate: 2024-03-05\n---\nBody\n"},
        {"---\ntitle: T\ndraft: true\npublishDate: 2020-01-01\n---\n",
         "---\ntitle: T\ndraft: false\npublishDate: 2020-01-01\n---\n"},
        {"---\ntitle: T\n---\n", "refused: Already published."},
        {"Body only\n", "refused: It has no front-matter."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(Astro::publish(QString::fromUtf8(c.text), u"2024-03-05", u"pubDate")),
                  QString::fromUtf8(c.result))
            << c.text;
}

TEST(Astro, NewPosts)
{
    // The newest post serves as a template for keys and their order, not for values. Text becomes
    // an empty string, both list styles become [], and featured: TRUE becomes false, while draft
    // is set to true. The repeated title is dropped, and quotes in the new title are escaped to
    // keep the YAML valid.
    const QString newest = QStringLiteral(
        "---\ntitle: 'Old'\npubDate: 2024-01-01\ndescription: Something\nheroImage: /a.png\n"
        "tags:\n  - a\n  - b\ndraft: false\nfeatured: TRUE\ncats: [x]\ntitle: again\n---\nBody\n");
    EXPECT_EQ(
        Astro::newPost(u"Say \"hi\"", newest, u"2024-03-05", u"pubDate", true),
        QStringLiteral("---\ntitle: \"Say \\\"hi\\\"\"\npubDate: 2024-03-05\ndescription: \"\"\n"
                       "heroImage: \"\"\ntags: []\ndraft: true\nfeatured: false\ncats: []\n"
                       "---\n\n"));
    // A TOML newest post, or none, still gives a YAML front matter.
    const QString expected =
        QStringLiteral("---\ntitle: \"T\"\npubDate: 2024-03-05\ndraft: true\n---\n\n");
    EXPECT_EQ(Astro::newPost(u"T", QStringLiteral("+++\ntitle = \"x\"\n+++\n"), u"2024-03-05",
                             u"pubDate", true),
              expected);
    EXPECT_EQ(Astro::newPost(u"T", std::nullopt, u"2024-03-05", u"pubDate", true), expected);
    // With the last argument false no draft line is written, and the date goes under whichever key
    // is passed.
    EXPECT_EQ(Astro::newPost(u"T", std::nullopt, u"2024-03-05", u"date", false),
              QStringLiteral("---\ntitle: \"T\"\ndate: 2024-03-05\n---\n\n"));
}

TEST(Astro, PreviewCommandAndAddress)
{
    // With --no-install, npx runs a copy of Astro that is already there and does not download one.
    EXPECT_EQ(Astro::previewCommand, u"npx --no-install astro dev");
    // The port comes from a callback, so the test can fix it at 4322 instead of depending on a
    // free port.
    EXPECT_EQ(StaticBlog::prepared(Astro::previewCommand, [] { return 4322; }),
              QStringLiteral("npx --no-install astro dev --port 4322"));
    EXPECT_EQ(
        Astro::address(u" astro  v4.0.0 ready in 300 ms\n\n┃ Local    http://localhost:4321/\n"),
        QUrl("http://127.0.0.1:4321"));
    EXPECT_EQ(Astro::address(u"┃ Local    http://0.0.0.0:4321/docs/"),
              QUrl("http://127.0.0.1:4321"));
    // Each line misses one requirement: a local host, an explicit port, plain http, or any text at
    // all.
    for (const char16_t* none : {u"┃ Network  http://192.168.1.2:4321/", u"Local http://localhost/",
                                 u"Local https://localhost:4321/", u""})
        EXPECT_EQ(Astro::address(none), std::nullopt);
}
