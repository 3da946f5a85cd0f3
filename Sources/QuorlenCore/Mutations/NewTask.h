#pragma once

#include "Mutations/NewTaskPlacement.h"
#include "Mutations/NewTaskPostPlacement.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// The line of a task the user types in, and where in an existing file it goes. Text in, whole
// new text out; every line the insertion does not touch comes back byte for byte, and inserted
// lines take the file's dominant line terminator.
namespace NewTask {

// "- [ ] " and the typed text on one line (line breaks become single spaces, trimmed); with
// `tagged`, " #todo" is appended unless the text already carries a todo, todone, idea or
// principle tag. None when nothing is left.
std::optional<QString> line(QStringView text, bool tagged);

// Whether new tasks in the file are plain checkbox items (true) or need the #todo tag (false).
bool usesCheckboxes(QStringView text);

// The heading texts of the file's body level-2 headings, in file order.
QStringList sections(QStringView text);

// The first section whose label equals the phase name, as `sections` lists it; or none.
std::optional<QString> section(QStringView phase, QStringView text);

// The task file's new text with the line placed; none when the placement's heading or section
// is not in the file.
std::optional<QString> appending(const QString& line, QStringView text, const Placement& placement);

// The post's new text with the line placed; none when the section is not in the post.
std::optional<QString> appending(const QString& line, QStringView text,
                                 const PostPlacement& placement);

}  // namespace NewTask
}  // namespace quorlen
