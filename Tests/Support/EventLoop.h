#pragma once

#include <chrono>

namespace quorlen::support {

// The result of `runEventLoop` when the limit ran out first.
inline constexpr int kEventLoopTimedOut = -1000;

// Runs the application's event loop until something quits it or `limit` passes, and returns
// the loop's exit code. Running out of time fails the test and returns `kEventLoopTimedOut`,
// so a test that waits for an event never hangs the run.
int runEventLoop(std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace quorlen::support
