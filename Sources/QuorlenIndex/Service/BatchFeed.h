#pragma once

#include "Scan/RootWatcher.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quorlen {

// The task that feeds one open folder's watcher batches to the index service: a thread that
// takes each batch as the watcher delivers it, queues it here in arrival order and calls
// `arrived`, which only posts a call to the service; the service then takes the batches on its
// own thread. The thread never waits on the service, so the service can stop the watcher and
// wait for this thread without a deadlock.
class BatchFeed {
public:
    BatchFeed(RootWatcher& watcher, std::function<void()> arrived);
    ~BatchFeed();
    BatchFeed(const BatchFeed&) = delete;
    BatchFeed& operator=(const BatchFeed&) = delete;

    // Waits until the watcher's batches have all been queued; call after stopping it.
    void finish();
    // Ends the thread at once; batches not queued yet are dropped.
    void cancel();

    // The oldest queued batch.
    std::optional<RootWatcher::Batch> next();

private:
    void run();

    RootWatcher* m_watcher;
    std::function<void()> m_arrived;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    std::deque<RootWatcher::Batch> m_batches;
    std::thread m_thread;
};

}  // namespace quorlen
