#pragma once

#include "Mutations/TestRoundTest.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen::TestRound {

// The state of a test plan: its tests in file order and the version its current round runs for
// (named by the newest round log line).
struct Summary {
    std::vector<Test> tests;
    std::optional<QString> ran;

    qsizetype passed() const;
    std::vector<Test> failed() const;  // in file order
    qsizetype notRun() const;

    bool operator==(const Summary&) const = default;
};

}  // namespace quorlen::TestRound
