/*
 * Merges the current value into four fixed day counts, so 45 gives 14, 30, 45, 60, 90.
 */
#include "Settings/GeneralChoices.h"

#include <algorithm>

namespace quorlen {

std::vector<int> GeneralChoices::dayChoices(int current)
{
    std::vector<int> days{14, 30, 60, 90, current};
    std::sort(days.begin(), days.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

}  // namespace quorlen
