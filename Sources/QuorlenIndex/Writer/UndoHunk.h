#pragma once

#include <QString>

#include <optional>

namespace quorlen {

// Takes back only the lines a change made, in a file that was edited since: the span where
// `original` and `written` differ is found again in `current` by its lines and the lines
// around it, and put back as it was. Pure.
namespace UndoHunk {

// The current text with the change's lines taken back; none when the change made no line
// change or its lines are not found in exactly one place.
std::optional<QString> reverse(const QString& original, const QString& written,
                               const QString& current);

}  // namespace UndoHunk
}  // namespace quorlen
