#pragma once

#include "Model/TestState.h"

#include <QtGlobal>

#include <vector>

namespace quorlen {

// How many tests of a tests file passed, failed and have not run.
struct TestTally {
    qsizetype passed = 0;
    qsizetype failed = 0;
    qsizetype notRun = 0;

    qsizetype total() const { return passed + failed + notRun; }

    // Each pass, fail and not-run state counted.
    static TestTally make(const std::vector<TestState>& states)
    {
        TestTally tally;
        for (const TestState state : states) {
            switch (state) {
                case TestState::pass:
                    ++tally.passed;
                    break;
                case TestState::fail:
                    ++tally.failed;
                    break;
                case TestState::notRun:
                    ++tally.notRun;
                    break;
            }
        }
        return tally;
    }

    bool operator==(const TestTally&) const = default;
};

}  // namespace quorlen
