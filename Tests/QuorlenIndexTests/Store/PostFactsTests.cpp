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
    EXPECT_FALSE(factsOf("---\ntags: [a]\nslug: s\n---\n").has_value());

    auto draftOnly = factsOf("---\ndraft: false\n---\n");
    ASSERT_TRUE(draftOnly.has_value());
    EXPECT_EQ(*draftOnly, PostFacts());

    EXPECT_FALSE(factsOf("---\ntitle: \"#focus\"\n---\n")->title.has_value());
    EXPECT_EQ(factsOf("---\ntitle: \"Big #focus day\"\n---\n")->title,
              FileFocus::displayTitle(u"Big #focus day"));

    EXPECT_EQ(factsOf("---\ndate: soon\npublishDate: 2026-03-05T10:00\n---\n")->date,
              QStringLiteral("2026-03-05"));
    EXPECT_TRUE(factsOf("---\ndraft: yes\n---\n")->draft);
    EXPECT_FALSE(factsOf("---\ndraft: maybe\n---\n")->draft);
    EXPECT_EQ(factsOf("---\npublished: no\n---\n")->published, false);
    EXPECT_FALSE(factsOf("---\npublished: maybe\n---\n")->published.has_value());

    auto fields = factsOf(
        "---\ntitle: T\ntags: [a, b]\nslug: s\nurl: /u/\nempty:\nslug: later\nworking_on: "
        "intro\n---\n");
    ASSERT_TRUE(fields.has_value());
    const std::map<QString, QString> expected = {{"slug", "s"}, {"url", "/u/"}};
    EXPECT_EQ(fields->fields, expected);
    EXPECT_EQ(fields->note, QStringLiteral("intro"));
    EXPECT_FALSE(fields->titleFocus.has_value());
}

TEST(PostFacts, WorkingNote)
{
    PostFacts facts(std::nullopt, std::nullopt, false, QStringLiteral("intro"), std::nullopt);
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
    EXPECT_EQ(
        *facts.toJson().write(),
        QByteArray(
            R"({"date":"2026-03-05","draft":true,"fields":{"url":"/u/"},"published":false,"title":"T","titleFocus":true})"));
    EXPECT_EQ(*PostFacts::fromJson(facts.toJson()), facts);
    EXPECT_FALSE(PostFacts::fromJson(*JsonValue::parse(R"({"title":"T"})")).has_value());
    EXPECT_EQ(*PostFacts::fromJson(*JsonValue::parse(R"({"draft":false})")), PostFacts());
}
