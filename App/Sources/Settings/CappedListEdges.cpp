/*
 * Holds the arithmetic for a capped list's height and hidden ends.
 */
#include "Settings/CappedListEdges.h"

#include <algorithm>

namespace quorlen {

CappedListEdges CappedListEdges::of(double offset, double visible, double content)
{
    // With 260 of rows in a view of 200, offset 0 hides rows only below (200 < 259) and offset 60
    // only above.
    return CappedListEdges{offset > 1, offset + visible < content - 1};
}

double CappedListEdges::height(double cap, double content)
{
    return std::min(cap, std::max(1.0, content));
}

}  // namespace quorlen
