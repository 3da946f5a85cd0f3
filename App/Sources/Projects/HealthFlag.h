#pragma once

#include "Model/FriendlyDate.h"
#include "Model/HealthSignal.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectHealth.h"
#include "Projects/ProjectInfo.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/ItemsView.h"
#include "TaskList/TaskListKey.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quorlen {

// One health flag of a project, as a person reads and acts on it: a toned dot, a line, an
// optional second line, the task "Add Task" writes and the word that finds a task already
// tracking it.
struct HealthFlag {
    // A document reviewed well before the project's last change; its path relative to the
    // watched folder, as the signal gives it.
    struct Drift {
        QString doc;
        bool operator==(const Drift&) const = default;
    };
    // A conventional file the project lacks, by its bare name (README, LICENSE, ...).
    struct SetupFile {
        QString file;
        bool operator==(const SetupFile&) const = default;
    };
    struct Recency {
        bool operator==(const Recency&) const = default;
    };
    using Kind = std::variant<Drift, SetupFile, Recency>;

    QString id;
    Kind kind;
    HealthSignal::Tone tone = HealthSignal::Tone::healthy;
    QString label;
    std::optional<QString> detail;
    std::optional<QString> task;
    std::optional<QString> names;

    bool isRecency() const { return std::holds_alternative<Recency>(kind); }

    // The project's signals in their stored order, each adding its flags. `others` are the
    // records compared against for "most projects here have one"; no health gives no flags.
    static std::vector<HealthFlag> flags(const std::optional<ProjectHealth>& health,
                                         const std::optional<ProjectInfo>& info,
                                         const std::vector<ProjectHealth>& others,
                                         const FriendlyDate& dates, const QDateTime& now);

    // The flags a project's rows show: all of them, or all but recency when the owner shows
    // the project's activity elsewhere.
    static std::vector<HealthFlag> shown(std::vector<HealthFlag> flags, bool leavesOutRecency);

    // The key a flag's remembered task is stored under: root id, "/", the project's path, "|"
    // and the flag's id.
    static QString entryKey(const RootPath& project, const QString& id);

    // The open todo or bug among a project's located items that tracks this flag: the one
    // whose key was remembered, else the first whose text holds `names` as a whole word.
    std::optional<IndexedItem> tracking(const ItemsView& located,
                                        const std::optional<TaskListKey>& remembered) const;
    // The same for several flags at once, `remembered` holding one key (or none) per flag:
    // the items are read once for all of them.
    static std::vector<std::optional<IndexedItem>> tracking(
        const std::vector<HealthFlag>& flags, const ItemsView& located,
        const std::vector<std::optional<TaskListKey>>& remembered);

    bool operator==(const HealthFlag&) const = default;
};

}  // namespace quorlen
