#pragma once

#include "Rows/ComposedText.h"
#include "Rows/TaggedTextParsed.h"
#include "Rows/TaggedTextStyle.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Turns a parsed line into one composed text: words in their Markdown styles, chips, links
// and search marks, the done look, and optionally only a stretch of the line.
class TaggedTextComposer {
public:
    explicit TaggedTextComposer(const TaggedTextStyle& style);

    // The line from character `from` of `shown` (an ellipsis first when it is past the start)
    // through character `through` when given. With `marking`, chips carry whether they match
    // the search; otherwise the chip's text, for the renderer to match.
    ComposedText compose(const TaggedTextParsed& parsed, qsizetype from = 0,
                         std::optional<qsizetype> through = std::nullopt,
                         bool marking = false) const;

    // The separator before the chip at `index`: word joiners around two hair spaces after a
    // word it touches, a word joiner alone otherwise.
    static QString lead(const std::vector<TaggedTextSegment>& segments, qsizetype index);
    // Whether the segment at `index` is words whose first (or last) character is no space.
    static bool touches(const std::vector<TaggedTextSegment>& segments, qsizetype index,
                        bool first);

    // The fonts of the row text and of chips.
    QFont rowFont() const;
    QFont chipFont() const;

private:
    const TaggedTextStyle& m_style;
};

}  // namespace quorlen
