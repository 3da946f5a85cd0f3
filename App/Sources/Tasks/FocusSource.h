#pragma once

#include "Snapshot/IndexedItem.h"

#include <QString>

namespace quorlen {

// Where a focus comes from, as the focus card and the focus detail name it.
namespace FocusSource {

// The item's file path within its project, or within its watched folder when the file lies
// outside the project or the project is the folder itself.
QString path(const IndexedItem& item);

}  // namespace FocusSource

}  // namespace quorlen
