#pragma once

#include "Markdown/MarkdownLine.h"

namespace quorlen {

// Lines marked with the word TODO, in capitals: "TODO", "TODO: call Ana", "~~TODO fix~~".
namespace TodoMarker {

// Whether the line's content, after leading spaces and tabs and an optional "~~", starts with
// "TODO" followed by nothing, ":", a space or a tab.
bool isMarked(const MarkdownLine& line);

}  // namespace TodoMarker
}  // namespace quorlen
