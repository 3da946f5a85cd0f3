#pragma once

#include "Text/JsonValue.h"

#include <QString>

#include <expected>
#include <vector>

namespace quorlen {

class MarkdownDocument;
class Utf8Document;

// Sections of a file by its body headings; the section focus edits work on these.
namespace SectionFocus {

// A body heading with the extent of its section and whether it is focused.
struct Heading {
    qsizetype line = 0;  // the heading's line
    int level = 1;       // 1 to 6
    QString title;       // the heading's label: without tags and @-handles, trimmed
    bool focus = false;  // one of the line's tags has the focus role
    // Where the section ends (exclusive): the next body heading of this level or a higher one,
    // else the document's line count. Deeper sub-sections lie inside.
    qsizetype end = 0;

    // Strictly inside the section: after the heading line and before `end`.
    bool contains(qsizetype l) const { return l > line && l < end; }

    // {"end": ..., "focus": ..., "level": ..., "line": ..., "title": ...}
    JsonValue toJson() const;
    // All five keys are required, with their types; unknown keys are ignored.
    static std::expected<Heading, QString> fromJson(const JsonValue& json);

    bool operator==(const Heading&) const = default;
};

// Every body heading of the document, in file order (never one in front matter or code).
std::vector<Heading> headings(const MarkdownDocument& document);
std::vector<Heading> headings(const Utf8Document& document);

}  // namespace SectionFocus
}  // namespace quorlen
