#pragma once

#include "Config/RootConfig.h"
#include "Model/ItemKind.h"
#include "Model/TaskShape.h"
#include "Model/WellKnownFile.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// The words of the Tasks pane's task-file sections: the well-known files' rows and the rows of
// a folder's own task formats. Pure, so every row's text is checked without a display.
struct TaskFilesTexts {
    // The shapes and kinds a format can be given here, in menu order; a line pattern and the
    // triage kind are only written in the file itself.
    static const std::vector<std::pair<TaskShape, QString>>& shapes();
    static const std::vector<std::pair<ItemKind, QString>>& kinds();
    static QString shapeTitle(TaskShape shape);
    static QString kindTitle(ItemKind kind);

    // The second line of a well-known file's row.
    static QString wellKnownNote(WellKnownFile file, const QSet<WellKnownFile>& off);
    // The name assistive technologies hear for its switch.
    static QString wellKnownName(WellKnownFile file);

    // A format row's first line.
    static QString glob(const RootConfig::TaskEntry& entry);
    // Its second line when the table has a problem: the sentence, capitalised, and its line.
    static std::optional<QString> problem(const RootConfig::TaskEntry& entry);
    // Its second line otherwise.
    static QString note(const RootConfig::TaskEntry& entry);

    // What a format row offers.
    enum class Control { none, readAs, editInFile };
    static Control control(const RootConfig::TaskEntry& entry);

    // The line shown instead of the list when the folder has no formats of its own.
    static QString empty(bool hasConfig);
};

}  // namespace quorlen
