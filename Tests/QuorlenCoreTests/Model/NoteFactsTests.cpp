/*
 * Checks which title, draft flag and note are drawn from a Markdown note, and how those facts are
 * stored as JSON. The helper facts runs the real path: text to document, document to front matter,
 * then both with the file's tags into NoteFacts::make. The helper make builds the expected value
 * directly.
 */
#include "Parsers/NoteFacts.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Tags/TagExtractor.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

std::optional<NoteFacts> facts(const QString& text, const QString& fileTagText = {})
{
    const MarkdownDocument document(text);
    const std::optional<FrontMatter> frontMatter = FrontMatter::make(document);
    // File tags have a text of their own, so a tag written in the document reaches NoteFacts as a
    // file tag only if the row repeats it in fileTags.
    const std::vector<Tag> tags = TagExtractor::tags(fileTagText);
    return NoteFacts::make(document, frontMatter, tags);
}

NoteFacts make(std::optional<QString> title, bool draft, std::optional<QString> note = {},
               std::optional<bool> draftTag = {})
{
    return NoteFacts{std::move(title), draft, std::move(note), draftTag};
}

}  // namespace

TEST(NoteFacts, FactsOfADocument)
{
    const struct {
        QString text;
        QString fileTags;
        std::optional<NoteFacts> facts;
    } cases[] = {
        {"Just text\n", "", std::nullopt},
        {"Just text\n", "#Draft", make(std::nullopt, true, std::nullopt, true)},
        {"---\nworking_on: intro\ndraft: false\n---\n", "",
         make(std::nullopt, true, QString("intro"))},
        {"---\ndraft: yes\n---\n# Plan #focus\n", "", make(QString("Plan"), true)},
        {"---\ntitle: '#focus'\n---\n# Heading\n", "", make(QString("Heading"), false)},
        {"---\ntitle: Real #focus\n---\n# Heading\n", "", make(QString("Real"), false)},
        {"---\ntitle: ''\ndraft: true\n---\n", "", make(std::nullopt, true)},
        {"# #todo Fix login #p1\n", "", make(QString("Fix login"), false)},
        {"# #todo\n# Later\n", "", std::nullopt},
        {"# #todo\n", "#draft", make(std::nullopt, true, std::nullopt, true)},
        {"## Second level\n", "", std::nullopt},
        {"```\n# In code\n```\n", "", std::nullopt},
        {"---\n# not a heading\n---\n", "", std::nullopt},
        {"Intro\n# Title\n# Other\n", "", make(QString("Title"), false)},
        {"# \u00A0Spaced #a\u00A0\n", "", make(QString("Spaced"), false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(facts(c.text, c.fileTags), c.facts) << c.text.toStdString();
}

TEST(NoteFacts, StoredForm)
{
    // Missing optionals are left out of the JSON, while draft is written even when false.
    EXPECT_EQ(make(std::nullopt, false).toJson().write().value(), QByteArray(R"({"draft":false})"));
    const NoteFacts full = make(QString("T"), true, QString("n"), true);
    const QByteArray json = full.toJson().write().value();
    EXPECT_EQ(json, QByteArray(R"({"draft":true,"draftTag":true,"note":"n","title":"T"})"));
    EXPECT_EQ(NoteFacts::fromJson(JsonValue::parse(json).value()), full);

    EXPECT_EQ(
        NoteFacts::fromJson(JsonValue::parse(R"({"draft":false,"title":null,"extra":1})").value()),
        make(std::nullopt, false));
    // draft is required, and one field of the wrong type refuses the whole value.
    for (const char* bad : {R"({})", R"({"draft":"yes"})", R"({"draft":true,"title":3})",
                            R"({"draft":true,"draftTag":1})", R"([true])"}) {
        EXPECT_FALSE(NoteFacts::fromJson(JsonValue::parse(QByteArrayView(bad)).value())) << bad;
    }
}
