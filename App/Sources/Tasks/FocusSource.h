#pragma once

#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"

#include <QString>

namespace quorlen {

class Library;

// Where a focus comes from, as the focus card and the focus detail name it.
namespace FocusSource {

// The item's file path within its project, or within its watched folder when the file lies
// outside the project or the project is the folder itself.
QString path(const IndexedItem& item);
// The name of the item's project in the latest snapshot, else the name of its watched folder,
// else the empty text.
QString projectName(const IndexedItem& item, const Library& library);
// The source line of an offered task: only its path and line inside the list's own project,
// else the project's name, " · ", the path and the line (counted from 1).
QString offer(const IndexedItem& item, const TaskList& list, const Library& library);

}  // namespace FocusSource

}  // namespace quorlen
