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

// What Rename (or Return) does with the verdict last drawn: nothing for a refused name, which
// leaves the card open; a rename; or, while the index is closed, the card stays open and says so
// rather than closing as though the name were kept.
enum class Submit { nothing, rename, indexClosed };
Submit submitting(const ProjectNameCheck& verdict, bool indexOpen);
// "Use Folder Name" needs no verdict, only an open index.
Submit usingFolderName(bool indexOpen);
// The card offers its folder's own name only while the project shows under another.
bool offersFolderName(const Project& project);
// The line the card shows when the index is closed.
QString indexClosedNote();

}  // namespace ProjectRename

}  // namespace quorlen
