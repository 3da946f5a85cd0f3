/*
 * Checks the rules that StaticBlog applies to Jekyll and Hexo sites, mostly as tables that run
 * both kinds through the same functions. A file's path first decides whether it is a post or a
 * draft; its name, day and categories then give the slug, the published name and the page's path.
 * Site settings such as the permalink or new-post name pattern change those results. Further tests
 * cover the text of new and published drafts, and the preview command with its port and address.
 */
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Sites/StaticBlog.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Kind = StaticBlog::Kind;
using Place = StaticBlog::Place;

TEST(JekyllHexo, Kinds)
{
    EXPECT_EQ(toRaw(Kind::hexo), QStringLiteral("hexo"));
    EXPECT_EQ(fromRaw<Kind>(u"jekyll"), Kind::jekyll);
    EXPECT_EQ(allCases<Kind>().size(), 2u);
    EXPECT_EQ(StaticBlog::jekyllConfigs().size(), 3);
}

TEST(JekyllHexo, Config)
{
    const StaticBlog::Config config(readFixture(u"blogs/jekyll/_config.yml"));
    // The "#" in this title and in the url below belongs to the value, so the reader must not cut
    // a value at every "#" as if a comment began there.
    EXPECT_EQ(config[QStringLiteral("title")], QStringLiteral("My #1 blog"));
    EXPECT_EQ(config[QStringLiteral("url")], QStringLiteral("http://127.0.0.1:4000/#top"));
    EXPECT_EQ(config[QStringLiteral("baseurl")], std::nullopt);
    EXPECT_EQ(config[QStringLiteral("permalink")], QStringLiteral("pretty"));
    EXPECT_EQ(config[QStringLiteral("nested")], std::nullopt);
    EXPECT_EQ(config[QStringLiteral("table")], std::nullopt);
    EXPECT_TRUE(config.flag(QStringLiteral("future")));
    // The setting wins over the second argument, "_site".
    EXPECT_EQ(config.folder(QStringLiteral("destination"), QStringLiteral("_site")),
              QStringLiteral("out/site"));

    const StaticBlog::Config hexo(readFixture(u"blogs/hexo/_config.yml"));
    EXPECT_EQ(hexo.folder(QStringLiteral("source_dir"), QStringLiteral("source")),
              QStringLiteral("source"));
    EXPECT_EQ(hexo.folder(QStringLiteral("public_dir"), QStringLiteral("public")),
              QStringLiteral("public"));
    EXPECT_EQ(hexo[QStringLiteral("new_post_name")], QStringLiteral(":year/:i_month/:title.md"));
    EXPECT_EQ(hexo.address(), QUrl(QStringLiteral("http://127.0.0.1:4000/blog/")));
    // A package counts by more than its name: "hexo-site" as the name alone is not enough.
    EXPECT_TRUE(StaticBlog::isHexoPackage(readFixture(u"blogs/hexo/package.json")));
    EXPECT_FALSE(StaticBlog::isHexoPackage(u"{\"name\": \"hexo-site\"}"));
}

TEST(JekyllHexo, Places)
{
    // Jekyll posts need a dated name, but the date is checked only loosely: February 30 passes and
    // month 13 does not. Folders above "_posts" become categories in order, while those starting
    // with a dot or underscore, such as "_site", hide what is below them. Hexo needs no date and
    // takes subfolders of "_posts" without making them categories, but the file has to lie below
    // the source folder passed in.
    const struct {
        const char* path;
        Kind kind;
        std::optional<Place> place;
    } cases[] = {
        {"_posts/2024-02-30-x.md", Kind::jekyll, Place::post({})},
        {"_posts/2024-13-01-x.md", Kind::jekyll, std::nullopt},
        {"_posts/notes.md", Kind::jekyll, std::nullopt},
        {"_posts/2024-02-03-x.txt", Kind::jekyll, std::nullopt},
        {"_drafts/idea.md", Kind::jekyll, Place::draft()},
        {"_site/_drafts/idea.md", Kind::jekyll, std::nullopt},
        {"Blog/News/_posts/2024-01-02-x.md", Kind::jekyll,
         Place::post({QStringLiteral("Blog"), QStringLiteral("News")})},
        {".git/_posts/2024-01-02-x.md", Kind::jekyll, std::nullopt},
        {"source/_posts/2024/x.md", Kind::hexo, Place::post({})},
        {"source/_drafts/x.MD", Kind::hexo, Place::draft()},
        {"source/_posts.md", Kind::hexo, std::nullopt},
        {"source/about/x.md", Kind::hexo, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaticBlog::place(QString::fromUtf8(c.path), c.kind, u"source"), c.place)
            << c.path;
}

TEST(JekyllHexo, NamesAndDays)
{
    // Returns the folder the file would move to, without the file name. Only the nearest "_drafts"
    // or "_posts" is swapped, so an outer "_posts" stays. In "a/_posts" the last part counts as
    // the file name, which leaves no folder to swap.
    EXPECT_EQ(StaticBlog::swappedFolder(u"blog/_drafts/idea.md"), QStringLiteral("blog/_posts"));
    EXPECT_EQ(StaticBlog::swappedFolder(u"a/_posts/b/_drafts/x.md"),
              QStringLiteral("a/_posts/b/_posts"));
    EXPECT_EQ(StaticBlog::swappedFolder(u"a/_posts"), std::nullopt);
    // The month needs both digits, so "2024-3-05" is no date. The case of the extension does not
    // matter.
    EXPECT_EQ(StaticBlog::dayInName(u"2024-3-05-x.md"), std::nullopt);
    EXPECT_EQ(StaticBlog::dayInName(u"2024-03-05-x.MD"), QStringLiteral("2024-03-05"));
    // The date prefix is part of Jekyll's naming and is removed from the slug and the draft name.
    // Hexo has no such fixed rule, so without a pattern the whole stem stays.
    EXPECT_EQ(StaticBlog::slug(u"_posts/2024-03-05-hello.md", Kind::jekyll),
              QStringLiteral("hello"));
    EXPECT_EQ(StaticBlog::slug(u"_posts/2024-03-05-hello.md", Kind::hexo),
              QStringLiteral("2024-03-05-hello"));
    EXPECT_EQ(StaticBlog::draftName(u"_posts/2024-03-05-hello.md", Kind::jekyll),
              QStringLiteral("hello.md"));
    EXPECT_EQ(StaticBlog::draftName(u"_posts/2024-03-05-hello.md", Kind::hexo),
              QStringLiteral("2024-03-05-hello.md"));

    // For Jekyll the day goes in front, unless the name already has one: the 2023 date is kept and
    // 2024-03-05 ignored. A missing extension becomes ".md". For Hexo the pattern is filled in,
    // with :i_month giving 3 and not 03. If there is no pattern, or the day is incomplete as in
    // "2024-03", the draft keeps its name. No result means that the pattern was refused, and a
    // backslash after ".." counts as a separator there.
    const struct {
        const char* path;
        Kind kind;
        const char* day;
        std::optional<QString> pattern;
        std::optional<QString> name;
    } cases[] = {
        {"_drafts/idea.markdown", Kind::jekyll, "2024-03-05", std::nullopt,
         QStringLiteral("2024-03-05-idea.markdown")},
        {"_drafts/idea", Kind::jekyll, "2024-03-05", std::nullopt,
         QStringLiteral("2024-03-05-idea.md")},
        {"_drafts/2023-01-01-idea.md", Kind::jekyll, "2024-03-05", std::nullopt,
         QStringLiteral("2023-01-01-idea.md")},
        {"_drafts/idea.md", Kind::hexo, "2024-03-05", QStringLiteral(":year/:i_month/:title.md"),
         QStringLiteral("2024/3/idea.md")},
        {"_drafts/idea.md", Kind::hexo, "2024-03-05", std::nullopt, QStringLiteral("idea.md")},
        {"_drafts/idea.md", Kind::hexo, "2024-03", QStringLiteral(":year/:title.md"),
         QStringLiteral("idea.md")},
        // A site setting must not place the file outside the posts folder.
        {"_drafts/idea.md", Kind::hexo, "2024-03-05", QStringLiteral("../../:title.md"),
         std::nullopt},
        {"_drafts/idea.md", Kind::hexo, "2024-03-05", QStringLiteral("/tmp/:title.md"),
         std::nullopt},
        {"_drafts/idea.md", Kind::hexo, "2024-03-05", QStringLiteral(":year/..\\:title.md"),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaticBlog::publishedName(QString::fromUtf8(c.path), c.kind,
                                            QString::fromUtf8(c.day), c.pattern),
                  c.name)
            << c.path << " " << c.pattern.value_or(QString()).toStdString();
}

TEST(JekyllHexo, PagePaths)
{
    // Jekyll lowers the case of categories but keeps their spaces, and "News" and "news" merge
    // into one folder. Without categories that part disappears, slash included. For March 5 in the
    // leap year 2024 the ordinal day is 31 + 29 + 5 = 65, padded to 065, and the ISO week is 10. A
    // leading slash in the permalink is dropped, so the paths are always relative.
    const QStringList news{QStringLiteral("Release Notes")};
    const std::optional<QString> day = QStringLiteral("2024-03-05");
    const struct {
        Kind kind;
        std::optional<QString> permalink;
        QStringList categories;
        const char* path;
    } cases[] = {
        {Kind::jekyll, std::nullopt, news, "release notes/2024/03/05/hello-world.html"},
        {Kind::jekyll, QStringLiteral("pretty"), news, "release notes/2024/03/05/hello-world/"},
        {Kind::jekyll, std::nullopt, {}, "2024/03/05/hello-world.html"},
        {Kind::jekyll, std::nullopt, {"News", "news"}, "news/2024/03/05/hello-world.html"},
        {Kind::jekyll, QStringLiteral("/blog/:title/"), {}, "blog/hello-world/"},
        {Kind::jekyll, QStringLiteral("ordinal"), {}, "2024/065/hello-world.html"},
        {Kind::jekyll, QStringLiteral("weekdate"), {}, "2024/W10/Tue/hello-world.html"},
        {Kind::hexo, std::nullopt, {}, "2024/03/05/hello-world/"},
        {Kind::hexo,
         QStringLiteral(":year/:i_month/:i_day/:name.html"),
         {},
         "2024/3/5/hello-world.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaticBlog::pagePath(c.kind, c.permalink, u"hello-world", day, c.categories),
                  QString::fromUtf8(c.path));
    // Without a day the date parts vanish together with their slashes, leaving only the title.
    EXPECT_EQ(StaticBlog::pagePath(Kind::hexo, std::nullopt, u"x", std::nullopt, {}),
              QStringLiteral("x/"));

    // A path that does not end in a file name with an extension is a folder, so the page is its
    // index.html.
    EXPECT_EQ(StaticBlog::builtFile(u""), QStringLiteral("index.html"));
    EXPECT_EQ(StaticBlog::builtFile(u"a/b/"), QStringLiteral("a/b/index.html"));
    EXPECT_EQ(StaticBlog::builtFile(u"a/b.html"), QStringLiteral("a/b.html"));
    EXPECT_EQ(StaticBlog::builtFile(u"a/b"), QStringLiteral("a/b/index.html"));
}

// Hexo reads the slug out of the file's path below the posts folder with the site's new-post
// name pattern.
TEST(JekyllHexo, HexoSlugsThroughTheNewPostName)
{
    const std::optional<QString> dated = QStringLiteral(":year-:month-:day-:title.md");
    // The pattern is matched against the whole path below "_posts", without the extension, so
    // ".markdown" fits a pattern ending in ".md". :month wants two digits and :i_month accepts
    // one. :title may contain slashes, as "2024/notes" shows. A pattern without :title gives no
    // slug of its own, so the stem is kept. Brackets are plain characters: "[:year]" fits "[2024]"
    // and must not act as a regular expression's character class.
    const struct {
        const char* path;
        std::optional<QString> pattern;
        const char* slug;
    } cases[] = {
        {"source/_posts/2016-02-28-hexo-3-2-released.md", dated, "hexo-3-2-released"},
        {"source/_posts/2016-02-28-hexo-3-2-released.md", std::nullopt,
         "2016-02-28-hexo-3-2-released"},
        {"source/_posts/2016-02-28-hexo-3-2-released.md", QStringLiteral(":title.md"),
         "2016-02-28-hexo-3-2-released"},
        // A name that does not fit the pattern keeps its whole stem.
        {"source/_posts/hello-world.md", dated, "hello-world"},
        {"source/_posts/2016-2-28-x.md", dated, "2016-2-28-x"},
        {"source/_posts/2016-2-8-x.md", QStringLiteral(":year-:i_month-:i_day-:title.md"), "x"},
        {"source/_posts/2024/3/x.markdown", QStringLiteral(":year/:i_month/:title.md"), "x"},
        {"source/_posts/2024/notes.md", QStringLiteral(":title.md"), "2024/notes"},
        {"source/_posts/a.b-c.md", QStringLiteral(":title-:name.md"), "a.b"},
        {"source/_posts/2024-01-02.md", QStringLiteral(":year-:month-:day.md"), "2024-01-02"},
        {"source/_posts/2024-01-02-x.md", QStringLiteral("[:year]-:title.md"), "2024-01-02-x"},
        {"source/_posts/[2024]-x.md", QStringLiteral("[:year]-:title.md"), "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaticBlog::slug(QString::fromUtf8(c.path), Kind::hexo, c.pattern),
                  QString::fromUtf8(c.slug))
            << c.path << " " << c.pattern.value_or(QString()).toStdString();
    // Jekyll takes no pattern.
    EXPECT_EQ(StaticBlog::slug(u"_posts/2016-02-28-x.md", Kind::jekyll, dated), u"x");
}

TEST(JekyllHexo, JekyllFrontMatterCategories)
{
    // A plain "categories" text is split at blanks, while list items and a plain "category" stay
    // whole, so "Extra Words" is one category. Entries from "categories" come first even when
    // "category" stands above it in the file. An empty "category" adds nothing.
    const struct {
        const char* matter;
        QStringList categories;
    } cases[] = {
        {"title: x", {}},
        {"categories: alpha beta", {"alpha", "beta"}},
        {"categories: \"alpha\t beta\"", {"alpha", "beta"}},
        {"categories:\n  - Alpha\n  - Release Notes", {"Alpha", "Release Notes"}},
        {"categories: [Delta, \"Two Words\"]", {"Delta", "Two Words"}},
        {"category: Extra Words", {"Extra Words"}},
        {"category: Extra Words\ncategories: news gamma", {"news", "gamma", "Extra Words"}},
        {"category: [a, b]", {"a", "b"}},
        {"category:\ncategories: a", {"a"}},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("---\n") + QString::fromUtf8(c.matter) +
                             QStringLiteral("\n---\nText.\n");
        const auto matter = FrontMatter::make(MarkdownDocument(text));
        // Stops the test here if the front matter was not recognised, because the next line
        // dereferences it.
        ASSERT_TRUE(matter) << c.matter;
        EXPECT_EQ(StaticBlog::frontMatterCategories(*matter), c.categories) << c.matter;
    }
    // Jekyll's two-digit year.
    EXPECT_EQ(StaticBlog::pagePath(Kind::jekyll, QStringLiteral("/:short_year/:year/:title/"), u"x",
                                   QStringLiteral("2024-03-05"), {}),
              QStringLiteral("24/2024/x/"));
}

TEST(JekyllHexo, Texts)
{
    // Accents are dropped, and a run such as ", " becomes a single hyphen, with none left at the
    // end. Text without letters or digits gives an empty stem, which callers must expect.
    EXPECT_EQ(StaticBlog::fileStem(u"Café au Lait, 2nd Try!"),
              QStringLiteral("cafe-au-lait-2nd-try"));
    EXPECT_EQ(StaticBlog::fileStem(u"?!"), QString());

    // Publishing turns an existing draft flag to false but does not add one. The date goes in as
    // the last line of the front matter, and only if there is none: 2020-01-01 is kept. Text
    // without front matter comes back unchanged.
    EXPECT_EQ(StaticBlog::publishText(u"---\ntitle: A\ndraft: true\n---\n", u"2024-03-05"),
              QStringLiteral("---\ntitle: A\ndraft: false\ndate: 2024-03-05\n---\n"));
    EXPECT_EQ(StaticBlog::publishText(u"---\ntitle: A\n---\n", u"2024-03-05"),
              QStringLiteral("---\ntitle: A\ndate: 2024-03-05\n---\n"));
    EXPECT_EQ(StaticBlog::publishText(u"---\ndate: 2020-01-01\n---\n", u"2024-03-05"),
              QStringLiteral("---\ndate: 2020-01-01\n---\n"));
    EXPECT_EQ(StaticBlog::publishText(u"Body\n", u"2024-03-05"), QStringLiteral("Body\n"));

    // The quotes in the title are escaped because it is written as a quoted YAML value. Jekyll's
    // draft gets no date, since its day goes into the file name on publishing.
    EXPECT_EQ(StaticBlog::newDraft(u"Say \"hi\"", Kind::jekyll, std::nullopt, u"2024-03-05"),
              QStringLiteral("---\nlayout: post\ntitle: \"Say \\\"hi\\\"\"\n---\n\n"));
    // An empty template counts as no template, so the built-in front matter is used.
    EXPECT_EQ(StaticBlog::newDraft(u"A", Kind::hexo, QString(), u"2024-03-05"),
              QStringLiteral("---\ntitle: \"A\"\ntags:\n---\n\n"));
    // Placeholders work with or without inner blanks. The title has to be inserted literally: "\1"
    // would be taken for a back-reference in a regular expression replacement. A missing final
    // newline is added.
    EXPECT_EQ(
        StaticBlog::newDraft(u"A \\1", Kind::hexo,
                             QStringLiteral("title: {{ title }}\ndate: {{date}}"), u"2024-03-05"),
        QStringLiteral("title: A \\1\ndate: 2024-03-05\n"));
    // A title with a backslash before a quote reads back whole.
    const QString text = StaticBlog::newDraft(u"C:\\temp \"x\"", Kind::jekyll, std::nullopt, u"d");
    const auto matter = FrontMatter::make(MarkdownDocument(text));
    ASSERT_TRUE(matter);
    EXPECT_TRUE(matter->string(u"title"));
}

TEST(JekyllHexo, Preview)
{
    // --no-install keeps npx from fetching Hexo when the site does not have it. For Jekyll, true
    // puts "bundle exec" in front.
    EXPECT_EQ(StaticBlog::previewCommand(Kind::hexo, false),
              QStringLiteral("npx --no-install hexo server --draft"));
    EXPECT_EQ(StaticBlog::previewCommand(Kind::jekyll, true),
              QStringLiteral("bundle exec jekyll serve --drafts --future"));
    EXPECT_EQ(StaticBlog::previewCommand(Kind::jekyll, false),
              QStringLiteral("jekyll serve --drafts --future"));

    EXPECT_EQ(StaticBlog::address(u"  Server address: http://0.0.0.0:4000/\n"),
              QUrl(QStringLiteral("http://127.0.0.1:4000")));
    EXPECT_EQ(StaticBlog::address(u"INFO  Hexo is running at http://localhost:4000/blog/ ."),
              QUrl(QStringLiteral("http://127.0.0.1:4000")));
    EXPECT_EQ(StaticBlog::address(u"Server address: nowhere\n"), std::nullopt);

    // Counts the lookups across the whole test, so the totals below depend on the order of the
    // calls.
    int calls = 0;
    auto port = [&calls]() -> std::optional<int> {
        ++calls;
        return 4001;
    };
    // Each tool gets the flag in its own spelling: -p for Hexo, --port= for Eleventy and --port
    // for Jekyll.
    EXPECT_EQ(StaticBlog::prepared(u"npx hexo server --draft", port),
              QStringLiteral("npx hexo server --draft -p 4001"));
    EXPECT_EQ(StaticBlog::prepared(u"npx @11ty/eleventy --serve", port),
              QStringLiteral("npx @11ty/eleventy --serve --port=4001"));
    EXPECT_EQ(StaticBlog::prepared(u"jekyll serve", port),
              QStringLiteral("jekyll serve --port 4001"));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(StaticBlog::prepared(u"jekyll serve -P 4000", port),
              QStringLiteral("jekyll serve -P 4000"));
    EXPECT_EQ(StaticBlog::prepared(u"npx astro dev --port=5000", port),
              QStringLiteral("npx astro dev --port=5000"));
    // Still 3: a command that already names its port, in either spelling above, is returned
    // without a lookup.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(StaticBlog::prepared(u"make serve", port), QStringLiteral("make serve"));
    // An unknown tool such as make does cause a lookup, although no flag is added to its command.
    EXPECT_EQ(calls, 4);
    // With no free port the command is left as it was.
    EXPECT_EQ(StaticBlog::prepared(u"jekyll serve", [] { return std::optional<int>(); }),
              QStringLiteral("jekyll serve"));
}
