#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlen {

// An applied edit: the complete new text of the file (byte-order mark and terminators included)
// and the 0-based line, in the new text, that the change concerns (the edited line, the first
// line of a moved block, or the place of a removed line).
struct Edit {
    QString text;
    qsizetype line = 0;

    bool operator==(const Edit&) const = default;
};

}  // namespace quorlen
