#pragma once

#include "TaskList/TaskListKey.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorlen {

// The tasks remembered as tracking health flags: one JSON object from a flag's entry key to
// the tracking task's key, kept whole as one stored value so that it is read and written at
// once. Text that does not parse, or an entry that is not a key, reads as nothing remembered.
namespace HealthTasks {

inline constexpr auto settingsKey = "healthTasks";

std::optional<TaskListKey> remembered(const QByteArray& stored, const QString& entry);
// The stored text with `entry` set to `key`; other entries are kept, a corrupt text restarts.
QByteArray remembering(const QByteArray& stored, const QString& entry, const TaskListKey& key);

}  // namespace HealthTasks

}  // namespace quorlen
