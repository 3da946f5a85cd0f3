#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Panel/StatusItemText.h"

namespace quorlen {

class IndexSnapshot;

// What the tray tells of a snapshot's open #p0 tasks and bugs (never ideas, principles, triage
// lines or tagged headings): how many, and the first as the tooltip names it.
struct P0Texts {
    static StatusItemText::P0s of(const IndexSnapshot& snapshot, const Clock& clock,
                                  const Calendar& calendar);
};

}  // namespace quorlen
