#pragma once

#include <QLoggingCategory>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorlen {

// The timed lines in the "quorlen.timing" category that the memory is followed with.
Q_DECLARE_LOGGING_CATEGORY(lcMemoryTiming)

// While a run has the "quorlen.timing" category on, follows what the resident memory is made
// of (MemorySample) on a thread of its own every 100 ms for `length`, and logs each sample
// that differs from the last one shown: a launch's high mark is reached while the threads that
// build are busy, when no work of theirs could report it. Does nothing with the category off.
class MemorySampler {
public:
    explicit MemorySampler(std::chrono::milliseconds length);
    ~MemorySampler();
    MemorySampler(const MemorySampler&) = delete;
    MemorySampler& operator=(const MemorySampler&) = delete;

private:
    void run(std::stop_token stop, std::chrono::milliseconds length);

    std::mutex m_lock;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

}  // namespace quorlen
