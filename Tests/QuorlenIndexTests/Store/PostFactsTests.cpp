/*
 * Covers how a post's facts come out of front matter, how a working note is looked up by field
 * name, and how the facts travel to JSON and back. The reading tests pass text through the
 * document, its front matter and then the facts; a stop at either of the last two steps shows as
 * an empty optional. The note and JSON tests build their facts by hand, so they hold whatever the
 * parser does.
 */
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FileFocus.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/PostFacts.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

std::optional<PostFacts> factsOf(const char* text)
{
    const MarkdownDocument document{QString::fromUtf8(text)};
    auto frontMatter = FrontMatter::make(document);
    if (!frontMatter) return std::nullopt;
    return PostFacts::make(*frontMatter);
}

}  // namespace

TEST(PostFacts, ReadingFrontMatter)
{
    // A list and a slug alone do not make a post, whereas a draft key does, even when it says
    // false.
    EXPECT_FALSE(factsOf("---\ntags: [a]\nslug: s\n---\n").has_value());

    auto draftOnly = factsOf("---\ndraft: false\n---\n");
    ASSERT_TRUE(draftOnly.has_value());
    EXPECT_EQ(*draftOnly, PostFacts());

    const auto focusTitle = factsOf("---\ntitle: \"#focus\"\n---\n");
    ASSERT_TRUE(focusTitle.has_value());
    // A title that is nothing but the focus tag leaves no title, yet the facts still exist.
    EXPECT_FALSE(focusTitle->title.has_value());
    const auto titled = factsOf("---\ntitle: \"Big #focus day\"\n---\n");
    ASSERT_TRUE(titled.has_value());
    EXPECT_EQ(titled->title, FileFocus::displayTitle(u"Big #focus day"));

    // "soon" is no date, so publishDate supplies it, cut to its day: 2026-03-05T10:00 gives
    // 2026-03-05.
    const auto dated = factsOf("---\ndate: soon\npublishDate: 2026-03-05T10:00\n---\n");
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(dated->date, QStringLiteral("2026-03-05"));
    const auto draft = factsOf("---\ndraft: yes\n---\n");
    ASSERT_TRUE(draft.has_value());
    EXPECT_TRUE(draft->draft);
    const auto maybeDraft = factsOf("---\ndraft: maybe\n---\n");
    ASSERT_TRUE(maybeDraft.has_value());
    EXPECT_FALSE(maybeDraft->draft);
    const auto unpublished = factsOf("---\npublished: no\n---\n");
    ASSERT_TRUE(unpublished.has_value());
    EXPECT_EQ(unpublished->published, false);
    // An unclear value leaves published unset, while draft, a plain bool, falls back to false.
    const auto maybePublished = factsOf("---\npublished: maybe\n---\n");
    ASSERT_TRUE(maybePublished.has_value());
    EXPECT_FALSE(maybePublished->published.has_value());

    auto fields = factsOf(
        "---\ntitle: T\ntags: [a, b]\nslug: s\nurl: /u/\nempty:\nslug: later\nworking_on: "
        "intro\n---\n");
    ASSERT_TRUE(fields.has_value());
    // The first slug wins over "later", the empty key is dropped, and title, tags and working_on
    // stay out because they have members of their own.
    const std::map<QString, QString> expected = {{"slug", "s"}, {"url", "/u/"}};
    EXPECT_EQ(fields->fields, expected);
    EXPECT_EQ(fields->note, QStringLiteral("intro"));
    EXPECT_FALSE(fields->titleFocus.has_value());
    // List fields are kept apart, first occurrence of each key.
    const std::map<QString, QStringList> lists = {{"tags", {"a", "b"}}};
    EXPECT_EQ(fields->lists, lists);
    const auto listed =
        factsOf("---\ntitle: T\ncategories:\n  - A\n  - B c\ncategories: [x]\n---\n");
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->list(u"categories"), QStringList({"A", "B c"}));
    // A missing list is no value, which callers can tell from an empty list.
    EXPECT_FALSE(listed->list(u"tags").has_value());
    // A key whose first occurrence is a text keeps no list.
    EXPECT_FALSE(factsOf("---\ntitle: T\nc: a\nc: [b]\n---\n")->lists.has_value());
}

TEST(PostFacts, WorkingNote)
{
    PostFacts facts(std::nullopt, std::nullopt, false, QStringLiteral("intro"), std::nullopt);
    // The default field name is answered from the note member; other names are looked up in
    // fields, which may be unset.
    EXPECT_EQ(facts.workingNote(PostFacts::defaultNoteField), QStringLiteral("intro"));
    EXPECT_FALSE(facts.workingNote(u"next").has_value());
    facts.fields = std::map<QString, QString>{{"next", "outro"}};
    EXPECT_EQ(facts.workingNote(u"next"), QStringLiteral("outro"));
}

TEST(PostFacts, Json)
{
    PostFacts facts(QStringLiteral("T"), QStringLiteral("2026-03-05"), true, std::nullopt,
                    std::map<QString, QString>{{"url", "/u/"}});
    facts.titleFocus = true;
    facts.published = false;
    // Keys are written in sorted order and unset members, here the note and the lists, are left
    // out.
    EXPECT_EQ(
        *facts.toJson().write(),
        QByteArray(
            R"({"date":"2026-03-05","draft":true,"fields":{"url":"/u/"},"published":false,"title":"T","titleFocus":true})"));
    EXPECT_EQ(*PostFacts::fromJson(facts.toJson()), facts);
    // An empty list is written as [] and must survive the round trip.
    facts.lists = std::map<QString, QStringList>{{"categories", {"a b", "c"}}, {"tags", {}}};
    EXPECT_EQ(
        *facts.toJson().write(),
        QByteArray(
            R"({"date":"2026-03-05","draft":true,"fields":{"url":"/u/"},"lists":{"categories":["a b","c"],"tags":[]},"published":false,"title":"T","titleFocus":true})"));
    EXPECT_EQ(*PostFacts::fromJson(facts.toJson()), facts);
    // One list holding a text instead of an array refuses the whole object.
    EXPECT_FALSE(
        PostFacts::fromJson(*JsonValue::parse(R"({"draft":false,"lists":{"a":"b"}})")).has_value());
    // draft is the one key required here: a title without it fails, and it alone gives the default
    // facts.
    EXPECT_FALSE(PostFacts::fromJson(*JsonValue::parse(R"({"title":"T"})")).has_value());
    EXPECT_EQ(*PostFacts::fromJson(*JsonValue::parse(R"({"draft":false})")), PostFacts());
}
