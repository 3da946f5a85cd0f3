#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskListKey.h"
#include "Text/JsonValue.h"

#include <QString>
#include <QStringList>

#include <expected>

namespace quorlen {

// A focus block that has just ended: its key, the id of its group, where it stood and, for
// failed tests, the tests it held. The task lists call it `TaskList::EndedBlock`.
struct TaskListEndedBlock {
    TaskListKey key;
    QString group;
    RootPath file;
    qsizetype line = 0;
    QStringList failed;

    // {"failed": [...], "file": {...}, "group": ..., "key": {...}, "line": ...}
    JsonValue toJson() const;
    static std::expected<TaskListEndedBlock, QString> fromJson(const JsonValue& json);

    bool operator==(const TaskListEndedBlock&) const = default;
};

}  // namespace quorlen
