#pragma once

#include "Writer/WrittenFile.h"

#include <QString>

#include <vector>

namespace quorlen {

// What a commit wrote: its journal change number (0 when nothing needed writing), its label
// and the files in the order of the steps.
struct WriteReceipt {
    qint64 change = 0;
    QString label;
    std::vector<WrittenFile> files;

    bool operator==(const WriteReceipt&) const = default;
};

}  // namespace quorlen
