/*
 * Checks how Markdown posts move between draft and published, and how days, file names and new
 * draft texts are derived. The two helpers fold a rewrite or its refusal into one string, so a
 * single table can hold both outcomes. Rewrites are compared as whole documents, which makes key
 * order, blank lines and line endings part of the expectation.
 */
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Sites/MarkdownBlog.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The default day is the date seen in the rows where publishing has to add one. The prefix keeps a
// refusal from being mistaken for rewritten text.
QString published(const char* text, const char* day = "2024-03-05")
{
    auto result = MarkdownBlog::publish(QString::fromUtf8(text), QString::fromUtf8(day));
    return result ? *result : QStringLiteral("REFUSED: ") + result.error().sentence();
}

// The flag picks the marker that gets written: `published: false` when true, `draft: true` when
// false.
QString unpublished(const char* text, bool usesPublished)
{
    auto result = MarkdownBlog::unpublish(QString::fromUtf8(text), usesPublished);
    return result ? *result : QStringLiteral("REFUSED: ") + result.error().sentence();
}

}  // namespace

// A draft flag, `published: false` or a draft tag is enough alone. With no facts at all the post
// counts as published.
TEST(BlogMarkdown, Drafts)
{
    PostFacts draft;
    draft.draft = true;
    PostFacts unpublishedPost;
    unpublishedPost.published = false;
    PostFacts publishedPost;
    publishedPost.published = true;
    NoteFacts tagged;
    tagged.draftTag = true;
    EXPECT_TRUE(MarkdownBlog::isDraft(draft, std::nullopt));
    EXPECT_TRUE(MarkdownBlog::isDraft(unpublishedPost, std::nullopt));
    EXPECT_TRUE(MarkdownBlog::isDraft(std::nullopt, tagged));
    EXPECT_FALSE(MarkdownBlog::isDraft(publishedPost, NoteFacts{}));
    EXPECT_FALSE(MarkdownBlog::isDraft(std::nullopt, std::nullopt));
}

TEST(BlogMarkdown, NamedDays)
{
    // The day must open the file name, with folders skipped, and more name must follow, so
    // `2024-03-05.md` has none. Month and day are held to 1-12 and 1-31 without a calendar, which
    // is why 2024-02-31 passes and 2024-03-32 does not.
    const struct {
        const char* name;
        std::optional<QString> day;
    } cases[] = {
        {"2024-03-05-x.txt", QStringLiteral("2024-03-05")},
        {"2024-02-31-notes.md", QStringLiteral("2024-02-31")},
        {"posts/2024-03-05-x.md", QStringLiteral("2024-03-05")},
        {"2024-03-05.md", std::nullopt},
        {"2024-00-10-notes.md", std::nullopt},
        {"2024-13-10-notes.md", std::nullopt},
        {"2024-03-32-notes.md", std::nullopt},
        {"24-03-05-x.md", std::nullopt},
        {"2024-3-05-xx.md", std::nullopt},
        {"notes.md", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkdownBlog::namedDay(QString::fromUtf8(c.name)), c.day) << c.name;

    PostFacts dated;
    dated.date = QStringLiteral("2023-01-02");
    // A date in the front matter wins over the one in the name; the name is the fallback.
    EXPECT_EQ(MarkdownBlog::day(u"2024-03-05-x.md", dated), QStringLiteral("2023-01-02"));
    EXPECT_EQ(MarkdownBlog::day(u"2024-03-05-x.md", PostFacts{}), QStringLiteral("2024-03-05"));
    EXPECT_EQ(MarkdownBlog::day(u"x.md", std::nullopt), std::nullopt);
}

TEST(BlogMarkdown, LooksLikeBlog)
{
    // The second number must be more than half of the first: 2 of 3 passes, 2 of 4 does not. A
    // share is not enough for tiny folders, as 2 of 2 fails.
    EXPECT_FALSE(MarkdownBlog::looksLikeBlog(2, 2));
    EXPECT_TRUE(MarkdownBlog::looksLikeBlog(3, 2));
    EXPECT_FALSE(MarkdownBlog::looksLikeBlog(4, 2));
    EXPECT_TRUE(MarkdownBlog::looksLikeBlog(5, 3));
    EXPECT_FALSE(MarkdownBlog::looksLikeBlog(6, 3));

    EXPECT_FALSE(MarkdownBlog::usesNamedDays({}));
    // Two dated names out of three are a majority; one out of two, below, is not.
    EXPECT_TRUE(
        MarkdownBlog::usesNamedDays({QStringLiteral("2024-03-05-a.md"),
                                     QStringLiteral("b/2024-03-06-b.md"), QStringLiteral("c.md")}));
    EXPECT_FALSE(
        MarkdownBlog::usesNamedDays({QStringLiteral("2024-03-05-a.md"), QStringLiteral("c.md")}));
}

TEST(BlogMarkdown, DraftTagLines)
{
    const MarkdownDocument document(
        QStringLiteral("---\ntags: #draft\n---\n# Title #Draft\n#draft #other\n# Second #draft\n"
                       "## Sub #draft\n- item #draft\nprose #draft\n```\n#draft\n```\n"));
    const auto found = MarkdownBlog::draftTagLines(document);
    // Stops the test here on a wrong count, since the lines below index into the result.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, 3);
    EXPECT_EQ(found[0].second.raw, QStringLiteral("Draft"));
    EXPECT_EQ(found[1].first, 4);
}

TEST(BlogMarkdown, Publishing)
{
    // Flags are flipped where they stand, while a missing date is appended as the last key. Line
    // endings follow the input, and a text without a final newline does not gain one.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // Both markers go in one call; an existing date stays.
        {"---\ntitle: A\ndate: 2020-01-01\ndraft: true\npublished: false\n---\nBody\n",
         "---\ntitle: A\ndate: 2020-01-01\ndraft: false\npublished: true\n---\nBody\n"},
        {"---\ntitle: A\ndraft: true\n---\nBody\n",
         "---\ntitle: A\ndraft: false\ndate: 2024-03-05\n---\nBody\n"},
        // A tag line below the title goes, and a front matter is put in front.
        {"# Title\n#Draft\nBody\n", "---\ndate: 2024-03-05\n---\n\n# Title\nBody\n"},
        {"# Title #draft\r\nBody\r\n", "---\r\ndate: 2024-03-05\r\n---\r\n\r\n# Title\r\nBody\r\n"},
        {"---\ntitle: A\n---\n#draft\nBody", "---\ntitle: A\ndate: 2024-03-05\n---\nBody"},
        // Not draft tags.
        {"# Title\n# Second #draft\n", "REFUSED: Already published."},
        {"## Sub #draft\n", "REFUSED: Already published."},
        {"- item #draft\n", "REFUSED: Already published."},
        {"```\n#draft\n```\n", "REFUSED: Already published."},
        {"Some prose #draft\n", "REFUSED: Already published."},
        {"---\ntitle: A\npublished: true\n---\n", "REFUSED: Already published."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(published(c.text), QString::fromUtf8(c.expected)) << c.text;
}

TEST(BlogMarkdown, MakingDraftsAgain)
{
    // A new front matter is followed by a blank line unless the body is empty. The refusals do not
    // depend on which marker the blog uses: a `#draft` tag refuses even with the flag set to true.
    const struct {
        const char* text;
        bool usesPublished;
        const char* expected;
    } cases[] = {
        {"---\ntitle: A\npublished: true\n---\n", true, "---\ntitle: A\npublished: false\n---\n"},
        {"Body\n", false, "---\ndraft: true\n---\n\nBody\n"},
        {"", false, "---\ndraft: true\n---\n"},
        {"---\ntitle: A\n---\nBody\n", false, "---\ntitle: A\ndraft: true\n---\nBody\n"},
        {"---\ntitle: A\ndraft: true\n---\n", false, "REFUSED: Already a draft."},
        {"---\ntitle: A\npublished: false\n---\n", true, "REFUSED: Already a draft."},
        {"# Title\n#draft\n", true, "REFUSED: Already a draft."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unpublished(c.text, c.usesPublished), QString::fromUtf8(c.expected)) << c.text;
}

TEST(BlogMarkdown, FileNames)
{
    EXPECT_EQ(MarkdownBlog::fileName(u"Hello, World!", u"2024-03-05", true),
              QStringLiteral("2024-03-05-hello-world.md"));
    EXPECT_EQ(MarkdownBlog::fileName(u"Hello, World!", u"2024-03-05", false),
              QStringLiteral("hello-world.md"));
    // A title with nothing usable for a name falls back to `untitled`, with or without the day in
    // front.
    EXPECT_EQ(MarkdownBlog::fileName(u"?!", u"2024-03-05", false), QStringLiteral("untitled.md"));
    EXPECT_EQ(MarkdownBlog::fileName(u"?!", u"2024-03-05", true),
              QStringLiteral("2024-03-05-untitled.md"));
}

TEST(BlogMarkdown, NewDrafts)
{
    // The newest post serves as a template for the keys, not their values. The list becomes `[]`
    // and the author `""`, while the old date and `working_on` are not carried over.
    const QString newest = QStringLiteral(
        "---\ntitle: Old\ndate: 2024-01-01\ntags:\n  - a\nauthor: Me\nworking_on: x\n---\nBody\n");
    EXPECT_EQ(
        MarkdownBlog::draft(u"Next Steps", newest, false),
        QStringLiteral("---\ntitle: \"Next Steps\"\ndraft: true\ntags: []\nauthor: \"\"\n---\n\n"));
    EXPECT_EQ(MarkdownBlog::draft(u"Say \"hi\"", std::nullopt, true),
              QStringLiteral("---\ntitle: \"Say \\\"hi\\\"\"\npublished: false\n---\n\n"));
    // The newest post also decides the format: a TOML front matter gives `+++` fences and `=` in
    // the new draft.
    EXPECT_EQ(MarkdownBlog::draft(
                  u"A", QStringLiteral("+++\ntitle = \"x\"\nseries = [\"s\"]\n+++\n"), false),
              QStringLiteral("+++\ntitle = \"A\"\ndraft = true\nseries = []\n+++\n\n"));
    // The written draft reads back as a draft.
    const auto matter =
        FrontMatter::make(MarkdownDocument(MarkdownBlog::draft(u"T", newest, true)));
    // Must hold before the pointer-style access below, which needs a parsed front matter.
    ASSERT_TRUE(matter);
    EXPECT_EQ(matter->boolean(u"published"), false);
}
