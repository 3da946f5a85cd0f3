#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"

#include <QStringList>

namespace quorlen {

class IndexSnapshot;

// The tray's #p0 texts for a snapshot: the open #p0 tasks and bugs (never ideas, principles,
// triage lines or tagged headings), each as the tooltip names it.
struct P0Texts {
    static QStringList of(const IndexSnapshot& snapshot, const Clock& clock,
                          const Calendar& calendar);
};

}  // namespace quorlen
