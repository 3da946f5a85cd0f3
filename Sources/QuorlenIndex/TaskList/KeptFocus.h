#pragma once

#include "Paths/RootPath.h"
#include "TaskList/FailedTests.h"
#include "TaskList/TaskListKey.h"
#include "Text/JsonValue.h"

#include <QSet>
#include <QString>

#include <expected>
#include <vector>

namespace quorlen {

// The focus choices that are written into no file: whole projects, whole files, blocks of
// failed tests and the block of #p0 tasks. Kept as JSON under the user default "focusKept".
struct KeptFocus {
    QSet<RootPath> projects;
    QSet<RootPath> files;
    std::vector<FailedTests> tests;
    bool p0s = false;

    // The keys of the focus blocks these choices stand for, as the task lists build them.
    QSet<TaskListKey> keys() const;
    // Only the choices inside the given watched folders; `p0s` kept.
    KeptFocus within(const QSet<QString>& roots) const;

    // {"files": [...], "p0s": ..., "projects": [...], "tests": [...]}
    JsonValue toJson() const;
    // Every key optional; a malformed entry makes the whole value unreadable.
    static std::expected<KeptFocus, QString> fromJson(const JsonValue& json);

    bool operator==(const KeptFocus&) const = default;
};

}  // namespace quorlen
