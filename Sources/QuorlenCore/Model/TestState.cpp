/*
 * Converts test states to and from their raw strings and steps a state forward. Reading compares
 * against toRaw, so a spelling changed there changes both directions.
 */
#include "TestState.h"

#include <array>

namespace quorlen {

namespace {

constexpr std::array kAllCases = {TestState::notRun, TestState::pass, TestState::fail};

}  // namespace

QString toRaw(TestState testState)
{
    switch (testState) {
        case TestState::notRun:
            return QStringLiteral("notRun");
        case TestState::pass:
            return QStringLiteral("pass");
        case TestState::fail:
            return QStringLiteral("fail");
    }
    return {};
}

template <>
std::optional<TestState> fromRaw<TestState>(QStringView raw)
{
    for (const TestState testState : kAllCases) {
        if (raw == toRaw(testState)) return testState;
    }
    return std::nullopt;
}

template <>
std::span<const TestState> allCases<TestState>()
{
    return kAllCases;
}

TestState next(TestState state)
{
    // Repeated calls from notRun give pass, fail, pass, so notRun is never returned.
    return state == TestState::pass ? TestState::fail : TestState::pass;
}

}  // namespace quorlen
