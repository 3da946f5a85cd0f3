#pragma once

#include <vector>

namespace quorlen {

// The choices of the General pane.
namespace GeneralChoices {

// The "Stale after" choices: 14, 30, 60 and 90 days and the current value, once each, ascending.
std::vector<int> dayChoices(int current);

}  // namespace GeneralChoices

}  // namespace quorlen
