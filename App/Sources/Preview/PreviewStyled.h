#pragma once

#include <QString>

namespace quorlen {

// Report texts hold Markdown's inline marks: code between backquotes, emphasis, links. This
// renders them for a rich-text label: code in the monospaced face at 11/13 without its
// backquotes, the rest as the parser made it. A text that does not parse shows as it is.
namespace PreviewStyled {

QString html(const QString& text);

}  // namespace PreviewStyled

}  // namespace quorlen
