#pragma once

#include "Projects/ProjectInfo.h"
#include "Projects/ProjectNameCheck.h"

#include <QString>

#include <memory>

namespace quorlen {

class IndexSnapshot;

// The check of a name typed to rename a project, against the other projects of the snapshot
// and the names the panel keeps for its own lists.
namespace ProjectRename {

ProjectNameCheck check(const QString& typed, const ProjectInfo& project,
                       const std::shared_ptr<const IndexSnapshot>& snapshot);

}  // namespace ProjectRename

}  // namespace quorlen
