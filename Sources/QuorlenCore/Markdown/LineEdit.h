#pragma once

#include "Markdown/MarkdownLine.h"
#include "Tags/Tag.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace quorlen {

// The small, exact edits every task action makes to the text of one line: striking its text
// through and back, appending, renaming and removing tags. Each takes the line's text (never
// its terminator) and gives the new text of that line. Positions are UTF-16 code units, like
// tag ranges and list-item offsets; a cut that splits a surrogate pair leaves U+FFFD.
namespace LineEdit {

// The part of a line that a strike-through covers: after the list marker and box (or the
// leading spaces and tabs), before trailing tags and blanks. start <= end.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - start; }
    bool operator==(const Span&) const = default;
};

Span textSpan(const MarkdownLine& line);

// "~~" around the text span. No test first: a struck line gets a second pair.
QString strikingThrough(const MarkdownLine& line);

// The line without the "~~" pairs at both ends of its text span, or none when the span is not
// wrapped in them.
std::optional<QString> unstriking(const MarkdownLine& line);

// The text after the line's last non-whitespace character, with one space before it unless the
// line is blank; trailing whitespace of the line stays after the new text.
QString appending(QStringView line, QStringView text);

// The tag's range replaced by "#" and the new name (given without "#"); an all-capitals tag
// gets its new name in capitals.
QString renaming(QStringView line, const Tag& tag, QStringView newName);

// The line without the tags, each with one neighbouring space: the one before it, or when there
// is none the one after it. Tabs stay.
QString removing(QStringView line, std::span<const Tag> tags);

}  // namespace LineEdit

// The text without trailing whitespace characters (line breaks included).
QString trimmingTrailingWhitespace(QStringView text);

}  // namespace quorlen
