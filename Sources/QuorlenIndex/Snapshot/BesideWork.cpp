#include "Snapshot/BesideWork.h"

#include "WorkPool.h"

#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace quorlen {

class BesideWork::Task : public QRunnable {
public:
    Task(std::shared_ptr<BesideWork> owner, std::function<void()> task)
        : m_owner(std::move(owner)), m_task(std::move(task))
    {
    }

    void run() override
    {
        bool settled = false;
        {
            std::lock_guard lock(m_owner->m_lock);
            std::erase(m_owner->m_queued, this);
            ++m_owner->m_running;
            settled = m_owner->m_settled;
        }
        if (!settled) m_task();
        // What the task held goes before it counts as ended, so that a settled snapshot's
        // memory is free once `settle` returns.
        m_task = nullptr;
        std::function<void()> last;
        Task* next = nullptr;
        {
            std::lock_guard lock(m_owner->m_lock);
            --m_owner->m_running;
            if (m_owner->m_running == 0 && m_owner->m_queued.empty() && !m_owner->m_settled) {
                if (!m_owner->m_held.empty()) {
                    // Queued before this task counts as ended, so that the work stays pending.
                    next = new Task(m_owner, std::move(m_owner->m_held.front()));
                    m_owner->m_held.erase(m_owner->m_held.begin());
                    m_owner->m_queued.push_back(next);
                } else {
                    last = std::exchange(m_owner->m_afterAll, nullptr);
                }
            }
            m_owner->m_ended.notify_all();
        }
        if (next) WorkPool::instance()->start(next);
        if (last) last();
    }

private:
    std::shared_ptr<BesideWork> m_owner;
    std::function<void()> m_task;
};

void BesideWork::start(std::function<void()> task)
{
    auto* runnable = new Task(shared_from_this(), std::move(task));
    {
        std::lock_guard lock(m_lock);
        if (m_settled) {
            delete runnable;
            return;
        }
        m_queued.push_back(runnable);
    }
    WorkPool::instance()->start(runnable);
}

void BesideWork::then(std::function<void()> task)
{
    {
        std::lock_guard lock(m_lock);
        if (m_settled) return;
        if (m_running > 0 || !m_queued.empty()) {
            m_held.push_back(std::move(task));
            return;
        }
    }
    start(std::move(task));
}

void BesideWork::settle()
{
    std::vector<QRunnable*> dropped;
    std::vector<std::function<void()>> held;
    {
        std::unique_lock lock(m_lock);
        m_settled = true;
        held = std::move(m_held);
        m_held.clear();
        // A task the pool has taken off its queue but not begun yet is not taken back: it
        // runs, finds the work settled and ends at once.
        std::erase_if(m_queued, [&](QRunnable* task) {
            if (!WorkPool::instance()->tryTake(task)) return false;
            dropped.push_back(task);
            return true;
        });
    }
    // Freed outside the lock: what they hold may be the last hold on this very work.
    const std::shared_ptr<BesideWork> self = shared_from_this();
    for (QRunnable* task : dropped) delete task;
    held.clear();
    std::unique_lock lock(m_lock);
    m_ended.wait(lock, [&] { return m_queued.empty() && m_running == 0; });
}

void BesideWork::afterAll(std::function<void()> last)
{
    std::lock_guard lock(m_lock);
    if (!m_settled && (m_running > 0 || !m_queued.empty() || !m_held.empty()))
        m_afterAll = std::move(last);
}

bool BesideWork::waitForEnd(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_lock);
    return m_ended.wait_for(lock, limit, [&] {
        return m_settled || (m_queued.empty() && m_held.empty() && m_running == 0);
    });
}

int BesideWork::pending() const
{
    std::lock_guard lock(m_lock);
    return int(m_queued.size() + m_held.size()) + m_running;
}

}  // namespace quorlen
