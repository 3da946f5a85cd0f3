#pragma once

#include "Markdown/MarkdownLine.h"

#include <QString>
#include <QStringView>

namespace quorlen {

// The texts a task line turns into: what rows show, the label of a heading or line, the
// normalized text that identifies an item across edits, and the struck-through test.
namespace ItemText {

// The text shown for a line: its content, with "~~" gone when struck through as a whole, HTML
// comment markers gone, and white space collapsed. Tags stay.
QString display(const MarkdownLine& line);

// A heading's or line's label: tags, @-handles and bold markers removed, white space collapsed.
QString label(QStringView text);
// `label` of a heading line's text, from the tags the line already holds where they are the
// text's own.
QString headingLabel(const MarkdownLine& line);

// The text that identifies an item across edits: unchanged by adding or removing tags, striking
// through, an @-date, a trailing block identifier or spacing.
QString normalized(QStringView content);
// `normalized` of the line's content, from the tags the line already holds where they are the
// content's own.
QString normalized(const MarkdownLine& line);

// The text with every tag cut out; the white space around each tag stays.
QString removingTags(QStringView text);

// Whether the content, ignoring trailing tags, is wrapped in "~~" as a whole.
bool isStruckThrough(QStringView content);

// The text trimmed, without the HTML comment markers ("<!--", "-->") of a task kept inside a
// comment.
QString removingCommentMarkers(QString text);

// Splits at white-space characters, drops empty pieces and joins with one space.
QString collapsingWhitespace(QStringView text);

}  // namespace ItemText
}  // namespace quorlen
