#pragma once

#include "Parsers/TaskFormat.h"

#include <QString>

#include <vector>

namespace quorlen {

// The custom task formats of a watched folder's settings file at `configPath`, read as the
// index reads them; none when the file is missing or unreadable. Safe on any thread.
std::vector<TaskFormat> folderFormats(const QString& configPath);

}  // namespace quorlen
