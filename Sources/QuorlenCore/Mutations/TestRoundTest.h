#pragma once

#include "Model/TestState.h"

#include <QString>

#include <optional>

namespace quorlen::TestRound {

// One test of a test plan: a checkbox item of TESTING.md, TESTS.md or TEST.md.
struct Test {
    std::optional<QString> id;  // "T" and digits, as written at the start of its text
    QString name;
    TestState state = TestState::notRun;
    std::optional<QString> result;  // the text of its "Result:" line, when not empty
    qsizetype line = 0;             // 0-based

    // The id when there is one, else the name.
    QString label() const { return id.value_or(name); }

    bool operator==(const Test&) const = default;
};

}  // namespace quorlen::TestRound
