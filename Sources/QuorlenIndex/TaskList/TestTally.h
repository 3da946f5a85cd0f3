#pragma once

#include <QtGlobal>

namespace quorlen {

// How many tests of a tests file passed, failed and have not run.
struct TestTally {
    qsizetype passed = 0;
    qsizetype failed = 0;
    qsizetype notRun = 0;

    qsizetype total() const { return passed + failed + notRun; }

    bool operator==(const TestTally&) const = default;
};

}  // namespace quorlen
