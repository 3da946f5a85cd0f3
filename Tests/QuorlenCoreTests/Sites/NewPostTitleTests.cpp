/*
 * Runs every sample title through each pairing of a draft writer and a publish step, then parses
 * both the draft and the published text with FrontMatter and compares the title it reads with the
 * one that went in. Since the check goes through the parser, a writer may quote or escape as it
 * likes as long as the value decodes to the same string. A last test pins the exact text that
 * comes out of a scaffold with several placeholders.
 */
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Sites/Astro.h"
#include "Sites/Eleventy.h"
#include "Sites/HugoNewPost.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/StaticBlog.h"

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;

namespace {

// Titles that a naive writer would break: escapes, quotes, YAML indicators, line breaks.
const QStringList titles{
    QStringLiteral("C:\\temp"),
    QStringLiteral("Say \"hi\""),
    QStringLiteral("It's \"x\" \\ y"),
    QStringLiteral("Part 2: the sequel"),
    QStringLiteral("#1 tips"),
    QStringLiteral("Line\nbreak\r\ndraft: false"),
    QStringLiteral("tab\there \u2028 caf\u00e9 \u2615"),
};

// Pairs one way of writing a draft with the publish step of the same kind of site. Several of the
// lambdas capture locals of the test by reference, so a Producer must not outlive that test.
struct Producer {
    const char* name;
    std::function<QString(const QString&)> make;
    std::function<std::optional<QString>(const QString&)> publish;
};

// Drops the reason for a refusal so that publishers returning std::expected fit Producer::publish;
// a refusal then shows up as an empty optional.
std::optional<QString> kept(const std::expected<QString, Refusal>& result)
{
    return result ? std::optional(*result) : std::nullopt;
}

const QString day = QStringLiteral("2024-03-05");

}  // namespace

// Every new post the site readers write reads back with its title unchanged, and keeps it
// through publishing; no title can add a key of its own.
TEST(NewPostTitles, ReadBackUnchanged)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(10, 0), QTimeZone::utc());
    const QString hexoScaffold =
        QStringLiteral("---\ntitle: {{ title }}\ndate: {{ date }}\ntags:\n---\n");
    const QString quotedScaffold =
        QStringLiteral("---\ntitle: '{{ title }}'\n---\n# {{ title }}\n");
    // Serves as the existing post handed to the draft writer. Its own title, "Old", must not
    // survive into the new draft.
    const QString tomlPost = QStringLiteral("+++\ntitle = \"Old\"\nauthor = \"me\"\n+++\n");
    auto blogPublish = [](const QString& text) { return kept(MarkdownBlog::publish(text, day)); };
    const Producer producers[] = {
        {"hugo yaml",
         [&](const QString& t) {
             return HugoNewPost::draft(t, date, QTimeZone::utc(), FrontMatter::Format::yaml, {});
         },
         blogPublish},
        {"hugo toml",
         [&](const QString& t) {
             return HugoNewPost::draft(t, date, QTimeZone::utc(), FrontMatter::Format::toml, {});
         },
         blogPublish},
        {"hugo adjusted",
         [](const QString& t) { return HugoNewPost::adjusted(u"---\ntitle: x\n---\n", t); },
         blogPublish},
        {"markdown blog yaml", [](const QString& t) { return MarkdownBlog::draft(t, {}, true); },
         blogPublish},
        {"markdown blog toml",
         [&](const QString& t) { return MarkdownBlog::draft(t, tomlPost, false); }, blogPublish},
        {"jekyll",
         [](const QString& t) {
             return StaticBlog::newDraft(t, StaticBlog::Kind::jekyll, {}, day);
         },
         [](const QString& text) { return std::optional(StaticBlog::publishText(text, day)); }},
        {"hexo",
         [](const QString& t) { return StaticBlog::newDraft(t, StaticBlog::Kind::hexo, {}, day); },
         [](const QString& text) { return std::optional(StaticBlog::publishText(text, day)); }},
        {"hexo scaffold",
         [&](const QString& t) {
             return StaticBlog::newDraft(t, StaticBlog::Kind::hexo, hexoScaffold, day);
         },
         [](const QString& text) { return std::optional(StaticBlog::publishText(text, day)); }},
        {"quoted scaffold",
         [&](const QString& t) {
             return StaticBlog::newDraft(t, StaticBlog::Kind::hexo, quotedScaffold, day);
         },
         [](const QString& text) { return std::optional(StaticBlog::publishText(text, day)); }},
        {"eleventy", [](const QString& t) { return MarkdownBlog::draft(t, {}, false); },
         [](const QString& text) { return kept(Eleventy::publish(text, day)); }},
        {"astro", [](const QString& t) { return Astro::newPost(t, {}, day, u"pubDate", true); },
         [](const QString& text) { return kept(Astro::publish(text, day, u"pubDate")); }},
    };
    for (const Producer& producer : producers) {
        for (const QString& title : titles) {
            const QString text = producer.make(title);
            const auto published = producer.publish(text);
            // A fatal assertion, because the loop below dereferences the result; the first refusal
            // therefore ends the whole test.
            ASSERT_TRUE(published) << producer.name << ": " << title.toStdString();
            for (const QString& written : {text, *published}) {
                const auto matter = FrontMatter::make(MarkdownDocument(written));
                ASSERT_TRUE(matter) << producer.name << "\n" << written.toStdString();
                ASSERT_TRUE(matter->field(u"title")) << producer.name;
                EXPECT_EQ(matter->field(u"title")->value, title) << producer.name << "\n"
                                                                 << written.toStdString();
                // The title stays on its one line: no key comes from it.
                QSet<QString> keys;
                // A title written raw would spill its "draft: false" line into the front matter,
                // giving a second draft key wherever the writer adds its own. Where it adds none,
                // the value comparison above still fails, since the title would be cut at "Line".
                // The set starts empty for each text.
                for (const FrontMatter::Field& field : matter->fields) {
                    EXPECT_FALSE(keys.contains(field.key))
                        << producer.name << " " << field.key.toStdString();
                    keys.insert(field.key);
                }
            }
        }
    }
}

TEST(NewPostTitles, ScaffoldsKeepTheirOtherPlaceholders)
{
    // Only the title field gains quotes, because "A: b" would otherwise read as a nested key; the
    // summary and the heading take the bare text. The placeholder is matched with or without inner
    // spaces, and the missing final newline is added.
    EXPECT_EQ(
        StaticBlog::newDraft(u"A: b", StaticBlog::Kind::hexo,
                             QStringLiteral("---\ntitle: {{ title }}\nsummary: About {{ title }}\n"
                                            "date: {{date}}\n---\n# {{ title }}"),
                             u"2024-03-05 10:00:00"),
        QStringLiteral("---\ntitle: \"A: b\"\nsummary: About A: b\ndate: 2024-03-05 10:00:00\n"
                       "---\n# A: b\n"));
}
