#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlen {

// One of several lines an anchor matches equally well; the user picks one.
struct Candidate {
    qsizetype line = 0;              // 0-based line index of the matching item
    std::optional<QString> section;  // that item's section heading

    // The 1-based number shown to users.
    qsizetype lineNumber() const { return line + 1; }

    bool operator==(const Candidate&) const = default;
};

}  // namespace quorlen
