/*
 * Sums task counts over a plan's phases and finds the first unfinished phase; a plan without
 * phases counts 0 of 0.
 */
#include "Model/Plan.h"

namespace quorlen {

int Plan::done() const
{
    int sum = 0;
    for (const Phase& phase : phases) sum += phase.done;
    return sum;
}

int Plan::total() const
{
    int sum = 0;
    for (const Phase& phase : phases) sum += phase.total;
    return sum;
}

std::optional<Plan::Phase> Plan::currentPhase() const
{
    for (const Phase& phase : phases) {
        // The phase is returned as a copy, independent of the vector.
        if (!phase.isComplete()) return phase;
    }
    return std::nullopt;
}

}  // namespace quorlen
