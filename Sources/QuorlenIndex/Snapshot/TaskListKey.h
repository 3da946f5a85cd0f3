#pragma once

#include "Store/RootPath.h"
#include "Text/JsonValue.h"

#include <QHashFunctions>
#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// The identity of a task (or a focus block) across edits and re-reads: its file, the anchor
// text of its line and the anchor's heading. The task lists call it `TaskList::Key`.
struct TaskListKey {
    RootPath file;
    QString text;
    std::optional<QString> heading;

    // The key of a test file's block of failed tests.
    static TaskListKey tests(const RootPath& file);
    // The key of the block of open #p0 tasks.
    static TaskListKey p0();

    // {"file": {"path": ..., "root": ...}, "heading": ..., "text": ...}; "heading" is left out
    // when absent.
    JsonValue toJson() const;
    // Requires "file" and "text"; a missing or null "heading" reads as absent.
    static std::expected<TaskListKey, QString> fromJson(const JsonValue& json);

    bool operator==(const TaskListKey&) const = default;
};

inline size_t qHash(const TaskListKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.file, key.text, key.heading.has_value(),
                      key.heading.value_or(QString()));
}

}  // namespace quorlen
