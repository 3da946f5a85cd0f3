#pragma once

#include <chrono>

namespace quorlen {

// When to walk a folder again after handling one of its change batches failed: 1 s after the
// first failure, 5 s after the second, 30 s after the third, then every 5 minutes. A folder
// whose repairs fail this many times in a row is given a problem text.
struct RepairBackoff {
    static constexpr int problemAfter = 3;

    // `failures` counts the failures so far, the one just seen included (1 for the first).
    static constexpr std::chrono::milliseconds delay(int failures)
    {
        using namespace std::chrono_literals;
        if (failures <= 1) return 1s;
        if (failures == 2) return 5s;
        if (failures == 3) return 30s;
        return 5min;
    }
};

}  // namespace quorlen
