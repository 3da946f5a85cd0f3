#pragma once

#include <QString>

#include <optional>

namespace quorlen::TasksFiles {

// The latest version in the nearest CHANGELOG.md from the folder up to the watched folder at
// `root`. It reads the disk: call it only off the interface thread.
std::optional<QString> changelogVersion(const QString& folder, const std::optional<QString>& root);

}  // namespace quorlen::TasksFiles
