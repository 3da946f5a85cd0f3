#pragma once

#include "Model/BoxedOptional.h"
#include "Parsers/FrontMatter.h"
#include "Tags/Tag.h"
#include "Text/JsonValue.h"

#include <QHashFunctions>
#include <QString>

#include <expected>
#include <optional>
#include <span>

namespace quorlen {

class MarkdownDocument;
class Utf8Document;

// What is known about a Markdown document as a piece of writing: its title, whether it is a
// draft, and the "working_on" note from its front matter.
struct NoteFacts {
    std::optional<QString> title;
    bool draft = false;
    // Few documents have it: boxed, so that the facts every indexed file keeps (and every
    // snapshot's list of Markdown files) hold a pointer rather than room for it.
    BoxedOptional<QString> note;   // the front-matter field "working_on"
    std::optional<bool> draftTag;  // true when the file's tags include draft; never false

    // The facts of a document, given its front matter (null when it has none) and the tags
    // that apply to the whole file; none when the document has neither a title nor a draft mark.
    static std::optional<NoteFacts> make(const MarkdownDocument& document,
                                         const FrontMatter* frontMatter,
                                         std::span<const Tag> fileTags);
    static std::optional<NoteFacts> make(const Utf8Document& document,
                                         const FrontMatter* frontMatter,
                                         std::span<const Tag> fileTags);

    static std::optional<NoteFacts> make(const MarkdownDocument& document,
                                         const std::optional<FrontMatter>& frontMatter,
                                         std::span<const Tag> fileTags)
    {
        return make(document, frontMatter ? &*frontMatter : nullptr, fileTags);
    }
    static std::optional<NoteFacts> make(const Utf8Document& document,
                                         const std::optional<FrontMatter>& frontMatter,
                                         std::span<const Tag> fileTags)
    {
        return make(document, frontMatter ? &*frontMatter : nullptr, fileTags);
    }

    // The title given by the document's first level-1 body heading, without its tags; none when
    // there is no such heading or nothing is left of it (later headings are not tried).
    static std::optional<QString> heading(const MarkdownDocument& document);
    static std::optional<QString> heading(const Utf8Document& document);

    // {"draft": ..., "draftTag": ..., "note": ..., "title": ...}; absent values are left out.
    JsonValue toJson() const;
    // Requires "draft" (a Boolean); the others may be missing or null. Unknown keys are ignored.
    static std::expected<NoteFacts, QString> fromJson(const JsonValue& json);

    bool operator==(const NoteFacts&) const = default;
};

inline size_t qHash(const NoteFacts& facts, size_t seed = 0) noexcept
{
    return qHashMulti(seed, facts.title.has_value(), facts.title.value_or(QString()), facts.draft,
                      facts.note.has_value(), facts.note.value_or(QString()),
                      facts.draftTag.has_value(), facts.draftTag.value_or(false));
}

}  // namespace quorlen
