#pragma once

#include "Paths/RootPath.h"

#include <vector>

namespace quorlen {

// One file a commit wrote.
struct WrittenFile {
    RootPath file;
    // The line each item mutation applied to this file reports, in order.
    std::vector<qsizetype> lines;
    // The bytes before the write differed from the content hash the index last stored.
    bool changedSinceIndexed = false;

    bool operator==(const WrittenFile&) const = default;
};

}  // namespace quorlen
