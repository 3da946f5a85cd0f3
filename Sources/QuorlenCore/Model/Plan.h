#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// A plan file's phases, in file order, each with how many of its tasks are done.
struct Plan {
    struct Phase {
        QString name;        // the label of the phase heading; may be empty
        qsizetype line = 0;  // the phase heading's line
        int done = 0;
        int total = 0;  // at least 1 in a parsed plan

        bool isComplete() const { return done == total; }
        bool operator==(const Phase&) const = default;
    };

    std::vector<Phase> phases;

    int done() const;
    int total() const;
    // The first phase that is not complete; none when all are, or there are none.
    std::optional<Phase> currentPhase() const;

    bool operator==(const Plan&) const = default;
};

}  // namespace quorlen
