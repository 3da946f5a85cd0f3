/*
 * Logs the process's memory from a background thread until the given length has passed or the
 * sampler is destroyed. The thread starts only if the category's debug lines are on at
 * construction. The destructor asks it to stop and joins it, so a sample under way is finished
 * first.
 */
#include "MemorySampler.h"

#include "MemorySample.h"

#include <QElapsedTimer>

namespace quorlen {

Q_LOGGING_CATEGORY(lcMemoryTiming, "quorlen.timing", QtWarningMsg)

MemorySampler::MemorySampler(std::chrono::milliseconds length)
{
    if (!lcMemoryTiming().isDebugEnabled()) return;
    m_thread = std::jthread([this, length](std::stop_token stop) { run(stop, length); });
}

MemorySampler::~MemorySampler()
{
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    m_wake.notify_all();
    m_thread.join();
}

void MemorySampler::run(std::stop_token stop, std::chrono::milliseconds length)
{
    QElapsedTimer since;
    since.start();
    QString shown;
    std::unique_lock lock(m_lock);
    while (!stop.stop_requested() && since.elapsed() <= length.count()) {
        const QString line = MemorySample::now().describe();
        if (line != shown) {
            qCDebug(lcMemoryTiming).noquote() << "memory at" << since.elapsed() << "ms:" << line;
            shown = line;
        }
        // The predicate is never true, so this is a pause of 100 ms that a stop request cuts
        // short.
        m_wake.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; });
    }
}

}  // namespace quorlen
