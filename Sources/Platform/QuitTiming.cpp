/*
 * Logs the steps of a quit against one start time, which `begin` claims in the shared atomic
 * `began` and `reached` subtracts from the clock. Steps before that are dropped.
 */
#include "QuitTiming.h"

#include "MemorySampler.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace quorlen {

namespace {

// When quitting began on the steady clock, in nanoseconds; 0 before.
std::atomic<qint64> began{0};

qint64 nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void QuitTiming::begin()
{
    if (!lcMemoryTiming().isDebugEnabled()) return;
    qint64 none = 0;
    // Only the caller that swaps out the 0 goes on, so the start time is set once and the exit
    // handler is registered once.
    if (!began.compare_exchange_strong(none, nowNanoseconds())) return;
    reached("quit asked");
    std::atexit([] { reached("process ending"); });
}

void QuitTiming::reached(const char* step)
{
    const qint64 start = began.load();
    if (start == 0 || !lcMemoryTiming().isDebugEnabled()) return;
    qCDebug(lcMemoryTiming).noquote()
        << "quit:" << step << "at" << double(nowNanoseconds() - start) / 1e6 << "ms";
}

}  // namespace quorlen
