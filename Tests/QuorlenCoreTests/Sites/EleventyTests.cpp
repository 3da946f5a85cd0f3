/*
 * Checks what can be learned about an Eleventy site without running its scripts: folders, address,
 * page paths, draft state and the preview server's URL. Configuration scripts and data files are
 * matched as text, so several rows show what must not match. A permalink of `false` ties the later
 * tests together: it marks a draft, gives no path of its own, and is removed on publishing.
 */
#include "Mutations/RefusalOutcome.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Sites/Eleventy.h"
#include "Sites/StaticBlog.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Dirs = Eleventy::Dirs;

namespace {

// Takes all three folders so that a row states the defaults it expects as well as the values read
// from the script.
Dirs dirs(const char* input, const char* output, const char* data)
{
    Dirs d;
    d.input = QString::fromUtf8(input);
    d.output = QString::fromUtf8(output);
    d.data = QString::fromUtf8(data);
    return d;
}

}  // namespace

TEST(Eleventy, FoldersFromConfigurationScripts)
{
    EXPECT_EQ(Eleventy::configs(), (QStringList{"eleventy.config.js", "eleventy.config.mjs",
                                                "eleventy.config.cjs", ".eleventy.js"}));
    // With nothing configured the input is empty, not `.`, which is also what cleaning `.` gives.
    EXPECT_EQ(Dirs(), dirs("", "_site", "_data"));
    // A value with `${` in it cannot be known from the text, so input keeps its default while
    // `data` in the same row is still read. The key must be a whole word, so `myinput` is passed
    // over. Both `:` and `=` are accepted, and an output of `./` becomes empty instead of falling
    // back to `_site`.
    const struct {
        const char* script;
        Dirs dirs;
    } cases[] = {
        {"module.exports = function (config) {\n  return { dir: { input: \"src\", output: 'dist' } "
         "};\n};\n",
         dirs("src", "dist", "_data")},
        {"export const config = { dir: { input: `${base}/src`, data: `./data/` } };",
         dirs("", "_site", "data")},
        {"const myinput = 'nope';\nconst dir = { output: \"./\" };", dirs("", "", "_data")},
        {"dir: { input = ' ./src/ ' }", dirs("src", "_site", "_data")},
        {"// no folders here", Dirs()},
    };
    for (const auto& c : cases) EXPECT_EQ(Dirs(QString::fromUtf8(c.script)), c.dirs) << c.script;

    // Cleaning trims spaces, repeated `./` and the slashes at both ends, so `/a/b/` comes out as
    // the relative `a/b`.
    for (const auto& [written, clean] :
         {std::pair{"././src//", "src"}, std::pair{" src ", "src"}, std::pair{"./", ""},
          std::pair{".", ""}, std::pair{"/a/b/", "a/b"}})
        EXPECT_EQ(Dirs::clean(QString::fromUtf8(written)), QString::fromUtf8(clean)) << written;
}

TEST(Eleventy, AddressAndPostDataFiles)
{
    // The closing slash is added when missing, so that relative page paths resolve below `/blog/`
    // instead of replacing it.
    EXPECT_EQ(Eleventy::address(QByteArrayView("{\"url\": \"https://example.org/blog\"}")),
              QUrl("https://example.org/blog/"));
    EXPECT_EQ(Eleventy::address(QByteArrayView("{\"url\": \"http://127.0.0.1:8080/\"}")),
              QUrl("http://127.0.0.1:8080/"));
    // A URL without a scheme, a value that is not a string, an array and unreadable JSON all give
    // no address.
    for (const char* bad :
         {"{\"url\": \"example.org\"}", "{\"url\": 3}", "[\"http://x\"]", "not json", ""})
        EXPECT_EQ(Eleventy::address(QByteArrayView(bad)), std::nullopt) << bad;

    // The data files take the name of the last folder, here `posts`, not the full path.
    EXPECT_EQ(Eleventy::dataFiles(u"src/posts"),
              (QStringList{"posts.json", "posts.11tydata.json", "posts.11tydata.js",
                           "posts.11tydata.cjs", "posts.11tydata.mjs"}));
    // The first tag decides: `posts` before `x` passes, while `notes` before `posts` in the next
    // loop fails.
    for (const char* tagging : {"{\"tags\": \"posts\"}", "{ \"tags\": [\"posts\", \"x\"] }",
                                "module.exports = { tags: ['posts'], layout: 'post' };"})
        EXPECT_TRUE(Eleventy::tagsPosts(QString::fromUtf8(tagging))) << tagging;
    for (const char* other : {"{\"tags\": [\"notes\", \"posts\"]}", "{\"tags\": \"postscript\"}",
                              "{\"layout\": \"posts\"}"})
        EXPECT_FALSE(Eleventy::tagsPosts(QString::fromUtf8(other))) << other;
}

TEST(Eleventy, PagePaths)
{
    // Without a usable permalink the path comes from the file, with `index` standing for its
    // folder. An empty permalink, a template and lowercase `false` all fall back this way. `False`
    // is taken literally and becomes `False/`; `feed.xml` gets no slash because it names a file.
    const struct {
        const char* inside;
        std::optional<QString> permalink;
        const char* path;
    } cases[] = {
        {"blog/first-post.md", std::nullopt, "blog/first-post/"},
        {"blog/index.md", std::nullopt, "blog/"},
        {"index.md", std::nullopt, ""},
        {"x.md", QStringLiteral("/about/"), "about/"},
        {"x.md", QStringLiteral("feed.xml"), "feed.xml"},
        {"x.md", QStringLiteral("/"), ""},
        {"blog/x.md", QStringLiteral("false"), "blog/x/"},
        {"blog/x.md", QStringLiteral("{{ page.fileSlug }}/"), "blog/x/"},
        {"blog/x.md", QString(), "blog/x/"},
        {"blog/x.md", QStringLiteral("False"), "False/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eleventy::pagePath(QString::fromUtf8(c.inside), c.permalink),
                  QString::fromUtf8(c.path))
            << c.inside << " " << c.permalink.value_or("(none)").toStdString();
}

TEST(Eleventy, Drafts)
{
    // The other posts are copies of this one with a single change, so a different answer can come
    // only from that change.
    PostFacts plain(
        QStringLiteral("T"), std::nullopt, false, std::nullopt,
        std::map<QString, QString>{{QStringLiteral("permalink"), QStringLiteral("/t/")}});
    PostFacts hidden = plain;
    hidden.fields =
        std::map<QString, QString>{{QStringLiteral("permalink"), QStringLiteral("false")}};
    // The match is case-sensitive, in line with the page paths above, where `False` is an ordinary
    // path.
    PostFacts capital = plain;
    capital.fields =
        std::map<QString, QString>{{QStringLiteral("permalink"), QStringLiteral("False")}};
    PostFacts unpublished = plain;
    unpublished.published = false;
    NoteFacts tagged;
    tagged.draftTag = true;
    EXPECT_FALSE(Eleventy::isDraft(plain, NoteFacts{}));
    EXPECT_TRUE(Eleventy::isDraft(hidden, std::nullopt));
    EXPECT_FALSE(Eleventy::isDraft(capital, std::nullopt));
    EXPECT_TRUE(Eleventy::isDraft(unpublished, std::nullopt));
    EXPECT_TRUE(Eleventy::isDraft(std::nullopt, tagged));
    EXPECT_FALSE(Eleventy::isDraft(std::nullopt, std::nullopt));
}

TEST(Eleventy, Publishing)
{
    // The day is added when the front matter has no date, also when removing the permalink was the
    // whole change. A text that nothing holds back is refused and not given a date.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        // Only the permalink held it back: the line goes and the day is added.
        {"---\ntitle: T\npermalink: false\n---\nBody\n",
         "---\ntitle: T\ndate: 2024-03-05\n---\nBody\n"},
        {"---\r\ntitle: T\r\npermalink: false\r\ndate: 2023-01-01\r\n---\r\n",
         "---\r\ntitle: T\r\ndate: 2023-01-01\r\n---\r\n"},
        // Both a draft flag and the permalink.
        {"---\ntitle: T\ndraft: true\npermalink: false\n---\n",
         "---\ntitle: T\ndraft: false\ndate: 2024-03-05\n---\n"},
        // A real permalink stays.
        {"---\ntitle: T\ndraft: true\npermalink: /t/\n---\n",
         "---\ntitle: T\ndraft: false\npermalink: /t/\ndate: 2024-03-05\n---\n"},
        {"---\ntitle: T\npermalink: /t/\n---\n", "refused: Already published."},
        {"No front matter\n", "refused: Already published."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(Eleventy::publish(QString::fromUtf8(c.text), u"2024-03-05")),
                  QString::fromUtf8(c.result))
            << c.text;
    // No value means there was no line to remove, which differs from returning the text unchanged.
    EXPECT_EQ(Eleventy::removingFalsePermalink(u"---\npermalink: False\n---\n"), std::nullopt);
}

TEST(Eleventy, PreviewCommandAndAddress)
{
    EXPECT_EQ(Eleventy::previewCommand, u"npx --no-install @11ty/eleventy --serve");
    // The port comes from the callback, here a fixed 8081, so the test does not depend on which
    // ports are free.
    EXPECT_EQ(StaticBlog::prepared(Eleventy::previewCommand, [] { return 8081; }),
              QStringLiteral("npx --no-install @11ty/eleventy --serve --port=8081"));
    EXPECT_EQ(Eleventy::address(u"[11ty] Watching…\n[11ty] Server at http://localhost:8080/\n"),
              QUrl("http://127.0.0.1:8080"));
    EXPECT_EQ(Eleventy::address(u"Server at http://0.0.0.0:8081/blog/ extra"),
              QUrl("http://127.0.0.1:8081"));
    // A port is required, and the wording must be `Server at`; `Serving at` with a good URL is not
    // taken.
    for (const char16_t* none : {u"Server at http://localhost/",
                                 u"Serving at http://localhost:8080/", u"Server at not-a-url", u""})
        EXPECT_EQ(Eleventy::address(none), std::nullopt);
}
