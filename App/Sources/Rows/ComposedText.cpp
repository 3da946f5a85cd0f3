/*
 * Builds a composed text from a plain string, with one format over its whole length and one mark
 * for each search hit, leaving chips and links empty.
 */
#include "ComposedText.h"

namespace quorlen {

ComposedText ComposedText::marking(const QString& text, const SearchQuery& search,
                                   const QFont& font, const QColor& colour)
{
    ComposedText out;
    out.text = text;
    out.font = font;
    out.chipFont = font;
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(colour);
    // An empty text gets no zero-length format range.
    if (!text.isEmpty()) out.formats.append({0, int(text.size()), format});
    if (!search.isEmpty()) {
        for (const SearchQuery::Range& hit : search.ranges(text))
            out.marks.push_back({hit.start, hit.end});
    }
    return out;
}

}  // namespace quorlen
