#pragma once

#include <QString>

class QLabel;

namespace quorlen {

// The note under a new-post form: its text with the new file's path set in monospaced type.
namespace NewPostNote {

// Shows `note` in the label, the first `path` in it monospaced; the label's accessible text is
// the note as plain text.
void set(QLabel& label, const QString& note, const QString& path);

}  // namespace NewPostNote
}  // namespace quorlen
