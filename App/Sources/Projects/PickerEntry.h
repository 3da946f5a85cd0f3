#pragma once

#include "Paths/RootPath.h"
#include "Projects/ActivitySpan.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// One project of the project picker.
struct PickerEntry {
    RootPath ref;  // the project's folder; the entry's identity
    QString name;
    QStringList otherNames;
    QString folder;  // the name of the watched folder the project lies in
    int depth = 0;   // nesting under other listed projects, 0 at the top
    QString kind;    // "site", "repo", "vault" or "folder"
    bool quiet = false;
    std::optional<QString> shortPath;  // relative to the enclosing listed project
    std::optional<ActivitySpan> span;

    bool operator==(const PickerEntry&) const = default;
};

}  // namespace quorlen
