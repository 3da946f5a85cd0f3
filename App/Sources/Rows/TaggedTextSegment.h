#pragma once

#include "Markdown/InlineMarkdown.h"
#include "Rows/CharacterBounds.h"
#include "Tags/Tag.h"

#include <QString>

#include <variant>
#include <vector>

namespace quorlen {

// A run of ordinary words in a parsed line. The row views call it `TaggedText::Words`.
struct TaggedTextWords {
    // The text after white space was folded, its trailing spaces included.
    QString text;
    // The inline Markdown spans of `text` without its trailing spaces.
    std::vector<InlineMarkdown::Span> spans;
    // The spaces cut off the end of `text`, drawn after the spans and never counted.
    QString trailing;
    // The span texts joined, and where its characters start: the segment's share of `shown`.
    QString visible;
    CharacterBounds bounds;

    // Only spaces: a plain gap between two chips.
    bool isGap() const { return text == trailing; }
};

// A mention chip's payload: the handle without the "@".
struct TaggedTextMention {
    QString handle;
    bool operator==(const TaggedTextMention&) const = default;
};

// One piece of a parsed line, in line order: words, a tag chip or a mention chip. The row views
// call it `TaggedText::Segment`.
using TaggedTextSegment = std::variant<TaggedTextWords, Tag, TaggedTextMention>;

}  // namespace quorlen
