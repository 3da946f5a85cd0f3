#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// Where a test stands in its cycle; stored and exchanged by its raw value.
enum class TestState { notRun, pass, fail };

QString toRaw(TestState testState);
template <>
std::optional<TestState> fromRaw<TestState>(QStringView raw);
template <>
std::span<const TestState> allCases<TestState>();

// The following state when a test is run again: notRun and fail go to pass, pass goes to fail.
TestState next(TestState state);

inline size_t qHash(TestState testState, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(testState), seed);
}

}  // namespace quorlen
