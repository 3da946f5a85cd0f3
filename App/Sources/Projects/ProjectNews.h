#pragma once

#include "Model/HealthSignal.h"
#include "Snapshot/IndexedItem.h"

#include <QDateTime>

#include <vector>

namespace quorlen {

// What happened in a project since the user last looked at it.
struct ProjectNews {
    QDateTime since;                    // the last look
    std::vector<IndexedItem> done;      // finished after it
    std::vector<IndexedItem> fresh;     // appeared open after it
    std::vector<HealthSignal> flags;    // current flags the last look did not see
    std::vector<HealthSignal> flagged;  // every current flag worth a look
};

}  // namespace quorlen
