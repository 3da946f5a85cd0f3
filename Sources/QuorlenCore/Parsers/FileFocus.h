#pragma once

#include "Parsers/FrontMatter.h"
#include "Tags/Tag.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

class MarkdownDocument;
class Utf8Document;

// A whole file as the user's focus: a focus tag in its front-matter title, or a body line that
// is only "#focus" (in the first column, in exactly that spelling). Finds, adds and removes the
// mark; line numbers are 0-based and positions UTF-16 code units.
namespace FileFocus {

struct TitleTag {
    qsizetype line = 0;  // the title field's line
    Tag::Range range;    // the tag's "#" and word within that whole line
    bool operator==(const TitleTag&) const = default;
};

// Whether a line's text is a marker line: starts with "#" and trims to exactly "#focus".
bool isMarker(QStringView line);

// The first focus tag in the front matter's "title" value (read from the raw line, so a tag
// after " #" is not lost as a comment), or none. A title given as a list has none.
std::optional<TitleTag> titleTag(const MarkdownDocument& document);
// The same from the document's front matter, already read.
std::optional<TitleTag> titleTag(const MarkdownDocument& document,
                                 const std::optional<FrontMatter>& frontMatter);
std::optional<TitleTag> titleTag(const Utf8Document& document,
                                 const std::optional<FrontMatter>& frontMatter);

// The title tag's line, else the first body marker line, else none.
std::optional<qsizetype> line(const MarkdownDocument& document);
// The same from the document's title tag, already found.
std::optional<qsizetype> line(const MarkdownDocument& document,
                              const std::optional<TitleTag>& titleTag);
std::optional<qsizetype> line(const Utf8Document& document,
                              const std::optional<TitleTag>& titleTag);

// The title with every focus tag cut out (each with one adjacent space).
QString displayTitle(QStringView title);

// The file's text with a "#focus" line below the front matter (or at the top), or none when
// the file already has a focus. Every untouched byte survives.
std::optional<QString> adding(QStringView text);

// The file's text without its marker lines and its title's focus tag, or none when it has
// neither. Every untouched byte survives.
std::optional<QString> removing(QStringView text);

// The text without `range` and one adjacent space: the one before, or else the one after.
// Only a plain space is taken; a tab stays. `range` must lie within the text.
QString cutting(Tag::Range range, QStringView text);

}  // namespace FileFocus
}  // namespace quorlen
