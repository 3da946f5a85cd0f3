#pragma once

#include <QString>

namespace quorlen {

// The question before the tour's folder goes to the Trash: "Remove Tour" removes it, and
// Return answers Cancel, so the folder never goes by a stray key.
namespace TourAlert {

bool confirm(const QString& informative);

}  // namespace TourAlert

}  // namespace quorlen
