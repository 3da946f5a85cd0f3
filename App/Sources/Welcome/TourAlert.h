#pragma once

#include <QString>

#include <functional>

namespace quorlen {

// The question before the tour's folder goes to the Trash: "Remove Tour" removes it, and
// Return answers Cancel, so the folder never goes by a stray key.
namespace TourAlert {

// Shows the question over the active window and returns at once; `answer` is called once,
// with true for "Remove Tour", when the box closes.
void confirm(const QString& informative, std::function<void(bool)> answer);

}  // namespace TourAlert

}  // namespace quorlen
