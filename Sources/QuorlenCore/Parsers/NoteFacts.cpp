/*
 * Works out a note's title and draft state from its front matter, file tags and first level-1
 * heading, and converts the result to and from JSON. The draft state is settled before the title,
 * because a title from the front matter returns early and because a note without a title is kept
 * only if it is a draft. Both document types share the same templates.
 */
#include "Parsers/NoteFacts.h"

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Parsers/FileFocus.h"
#include "Parsers/FrontMatter.h"
#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <vector>

namespace quorlen {

namespace {

// Two layers of result: an error means the value has the wrong type, while an empty optional
// inside a success means it is null.
std::expected<std::optional<QString>, QString> optionalString(const JsonValue& json,
                                                              const QString& key)
{
    const JsonValue& value = json[key];
    if (value.isNull()) return std::optional<QString>();
    if (auto text = value.toString()) return std::optional<QString>(std::move(*text));
    return std::unexpected(QStringLiteral("The value of \"%1\" is not a string.").arg(key));
}

}  // namespace

namespace {

// `frontMatter` may be null, in which case only the tags and the heading count. The result is none
// when there is neither a title nor a draft mark.
template <typename Document>
std::optional<NoteFacts> factsOf(const Document& document, const FrontMatter* frontMatter,
                                 std::span<const Tag> fileTags)
{
    NoteFacts facts;
    if (frontMatter) facts.note = frontMatter->string(u"working_on");
    for (const Tag& tag : fileTags) {
        // Letter case is ignored, so "Draft" counts too. The field is set only on a hit and
        // otherwise stays empty, which is why the draft test below can go by its presence.
        if (Unicode::lowercased(tag.raw) == u"draft") {
            facts.draftTag = true;
            break;
        }
    }
    // A "working_on" note makes a draft whatever the "draft" field says.
    facts.draft = facts.note || facts.draftTag ||
                  (frontMatter && frontMatter->boolean(u"draft").value_or(false));

    if (frontMatter) {
        if (const auto title = frontMatter->string(u"title")) {
            QString shown = FileFocus::displayTitle(*title);
            // A title that is empty once prepared for display does not count, and the heading is
            // tried instead.
            if (!shown.isEmpty()) {
                facts.title = std::move(shown);
                return facts;
            }
        }
    }
    facts.title = NoteFacts::heading(document);
    if (!facts.title && !facts.draft) return std::nullopt;
    return facts;
}

// The first level-1 body heading decides alone: if nothing is left of it once its tags are cut,
// the result is none and later headings are not tried.
template <typename Document>
std::optional<QString> headingOf(const Document& document)
{
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody() || !line.heading || line.heading->level != 1) continue;
        QString text = line.heading->text;
        const std::vector<Tag> tags = TagExtractor::tags(text);
        // Last first, so the earlier ranges stay valid.
        for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
            text = FileFocus::cutting(tag->range, text);
        QString title = trimmingBlanks(text);
        if (title.isEmpty()) return std::nullopt;
        return title;
    }
    return std::nullopt;
}

}  // namespace

std::optional<NoteFacts> NoteFacts::make(const MarkdownDocument& document,
                                         const FrontMatter* frontMatter,
                                         std::span<const Tag> fileTags)
{
    return factsOf(document, frontMatter, fileTags);
}

std::optional<NoteFacts> NoteFacts::make(const Utf8Document& document,
                                         const FrontMatter* frontMatter,
                                         std::span<const Tag> fileTags)
{
    return factsOf(document, frontMatter, fileTags);
}

std::optional<QString> NoteFacts::heading(const MarkdownDocument& document)
{
    return headingOf(document);
}

std::optional<QString> NoteFacts::heading(const Utf8Document& document)
{
    return headingOf(document);
}

// Only "draft" is written every time; an empty field leaves its key out instead of writing null.
JsonValue NoteFacts::toJson() const
{
    JsonValue::Object object;
    object[QStringLiteral("draft")] = draft;
    if (title) object[QStringLiteral("title")] = *title;
    if (note) object[QStringLiteral("note")] = *note;
    if (draftTag) object[QStringLiteral("draftTag")] = *draftTag;
    return object;
}

// Stops at the first problem and returns its message. Only "draft" is required. The facts are
// taken as stored: "draft" is not worked out again from the note or the tag.
std::expected<NoteFacts, QString> NoteFacts::fromJson(const JsonValue& json)
{
    if (!json.isObject())
        return std::unexpected(QStringLiteral("Note facts must be a JSON object."));
    NoteFacts facts;
    const QString draftKey = QStringLiteral("draft");
    if (!json.contains(draftKey)) return std::unexpected(QStringLiteral("Missing key \"draft\"."));
    const auto draft = json[draftKey].toBool();
    // This tests whether a Boolean was read, not its value, so a stored false passes.
    if (!draft) return std::unexpected(QStringLiteral("The value of \"draft\" is not a Boolean."));
    facts.draft = *draft;

    auto title = optionalString(json, QStringLiteral("title"));
    if (!title) return std::unexpected(title.error());
    facts.title = std::move(*title);
    auto note = optionalString(json, QStringLiteral("note"));
    if (!note) return std::unexpected(note.error());
    facts.note = std::move(*note);

    // Null leaves the field empty, while a stored false is kept as false, so the two stay
    // distinct.
    const JsonValue& draftTag = json[QStringLiteral("draftTag")];
    if (!draftTag.isNull()) {
        facts.draftTag = draftTag.toBool();
        if (!facts.draftTag)
            return std::unexpected(QStringLiteral("The value of \"draftTag\" is not a Boolean."));
    }
    return facts;
}

}  // namespace quorlen
