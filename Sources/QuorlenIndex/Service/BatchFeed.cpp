/*
 * Runs the polling thread behind the queue. It starts with the object and ends when the watcher is
 * finished and has no batch left to give, or after a cancel.
 */
#include "Service/BatchFeed.h"

#include <chrono>

namespace quorlen {

BatchFeed::BatchFeed(RootWatcher& watcher, std::function<void()> arrived)
    : m_watcher(&watcher), m_arrived(std::move(arrived))
{
    m_thread = std::thread([this] { run(); });
}

BatchFeed::~BatchFeed()
{
    cancel();
}

void BatchFeed::run()
{
    using namespace std::chrono_literals;
    while (!m_cancelled.load()) {
        // The bounded wait lets the loop notice a cancel even when no batch comes.
        std::optional<RootWatcher::Batch> batch = m_watcher->next(50ms);
        if (!batch) {
            if (m_watcher->finished()) return;
            continue;
        }
        {
            std::lock_guard lock(m_lock);
            m_batches.push_back(std::move(*batch));
        }
        // Called with the lock released, so `arrived` could itself call next() without a deadlock.
        if (m_arrived) m_arrived();
    }
}

void BatchFeed::finish()
{
    if (m_thread.joinable()) m_thread.join();
}

void BatchFeed::cancel()
{
    m_cancelled.store(true);
    if (m_thread.joinable()) m_thread.join();
}

std::optional<RootWatcher::Batch> BatchFeed::next()
{
    std::lock_guard lock(m_lock);
    if (m_batches.empty()) return std::nullopt;
    RootWatcher::Batch batch = std::move(m_batches.front());
    m_batches.pop_front();
    return batch;
}

}  // namespace quorlen
