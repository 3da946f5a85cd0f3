/*
 * Counts passed and unrun tests and copies out the failed ones, working from the stored tests at
 * each call, so the answers follow later changes to them.
 */
#include "Mutations/TestRoundSummary.h"

#include <algorithm>

namespace quorlen::TestRound {

qsizetype Summary::passed() const
{
    return std::ranges::count(tests, TestState::pass, &Test::state);
}

std::vector<Test> Summary::failed() const
{
    std::vector<Test> out;
    std::ranges::copy_if(tests, std::back_inserter(out),
                         [](const Test& t) { return t.state == TestState::fail; });
    return out;
}

qsizetype Summary::notRun() const
{
    return std::ranges::count(tests, TestState::notRun, &Test::state);
}

}  // namespace quorlen::TestRound
