#pragma once

#include "Model/ItemKind.h"
#include "Model/TaskShape.h"
#include "Model/WellKnownFile.h"
#include "Parsers/Glob.h"
#include "Parsers/LinePattern.h"

#include <QSet>
#include <QStringList>
#include <QStringView>

#include <span>
#include <variant>
#include <vector>

namespace quorlen {

// The rule that makes a file a task file: which files it claims, how they are read, the kind
// of their items and whether a checkbox-list file that looks like a header report is read as one.
struct TaskFormat {
    // How the claimed files are read: by a built-in shape or by a user's line pattern.
    using Reader = std::variant<TaskShape, LinePattern>;

    Glob glob;
    Reader reader = TaskShape::taggedLines;
    ItemKind kind = ItemKind::todo;
    bool detectsHeaderReport = false;  // only the built-in formats detect header reports

    TaskFormat(Glob glob, Reader reader, ItemKind kind)
        : glob(std::move(glob)), reader(std::move(reader)), kind(kind)
    {
    }

    // One format per well-known file name, in a fixed order.
    static const std::vector<TaskFormat>& builtIn();
    // "CHANGELOG.md", "CHANGES.md", "HISTORY.md".
    static const QStringList& changelogNames();
    // What every file no other format claims gets: tagged lines, kind todo, for "**".
    static TaskFormat fallback();

    // The format that reads the file at a relative path: the first custom format whose glob
    // matches, else the built-in format of its file name (compared without ASCII case) unless
    // that kind is switched off, else the fallback.
    static TaskFormat resolve(QStringView path, std::span<const TaskFormat> custom,
                              const QSet<WellKnownFile>& off);

    // Whether the file is a changelog that no custom format claims.
    static bool isChangelog(QStringView path, std::span<const TaskFormat> custom);

    bool operator==(const TaskFormat&) const = default;
};

}  // namespace quorlen
