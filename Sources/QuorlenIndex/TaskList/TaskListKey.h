#pragma once

#include "Paths/RootPath.h"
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
    // Each text hashed with the container's seed: Qt's fast hash of long texts needs one, and
    // qHashMulti hashes its parts without. Lists build sets of thousands of keys.
    const auto combine = [](size_t hash, size_t part) {
        return hash ^ (part + 0x9e3779b9 + (hash << 6) + (hash >> 2));
    };
    size_t hash = qHash(key.file.root, seed);
    hash = combine(hash, qHash(key.file.path, seed));
    hash = combine(hash, qHash(key.text, seed));
    if (key.heading) hash = combine(hash, qHash(*key.heading, seed) + 1);
    return hash;
}

}  // namespace quorlen
