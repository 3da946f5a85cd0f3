#pragma once

#include <QRunnable>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quorlen {

// The work a snapshot leaves to the shared thread pool once it is handed out (caches that no
// view needs at once). Each task holds what it reads, a whole snapshot's items perhaps, until it
// ends; whoever lets go of the snapshot for good settles the work, so that what the tasks hold
// is freed then and not while the next snapshot is being built: a task not started yet is
// dropped, one under way is waited for. Every cache a task would have built is built by its
// first reader instead, the same value.
class BesideWork : public std::enable_shared_from_this<BesideWork> {
public:
    // Runs `task` on the global pool unless the work is settled before the task starts.
    void start(std::function<void()> task);

    // Runs `task` on the global pool once every task started so far has ended, unless the work
    // is settled first; pending meanwhile. Work that would pass through much memory runs after
    // the rest rather than beside it, so that what each holds at its height never adds up.
    void then(std::function<void()> task);

    // Drops the tasks not started yet and waits for those under way; a later `start` runs
    // nothing. A task must not wait on the thread that settles.
    void settle();

    // Tasks started and neither run to their end nor dropped yet.
    int pending() const;

    // Waits up to `limit` for every task started so far, and those held to run after them, to
    // end, dropping none; true when they did (or the work is settled).
    bool waitForEnd(std::chrono::milliseconds limit) const;

    // Runs `last` on the thread that ends the last of the tasks started so far, once it has
    // let go of what that task held. Never when none is pending, nor when the work is settled
    // first: whoever settles it sees to what the tasks held.
    void afterAll(std::function<void()> last);

private:
    class Task;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_ended;
    std::vector<QRunnable*> m_queued;           // started and not yet running; the pool owns them
    std::vector<std::function<void()>> m_held;  // for `then`, in order, not started yet
    int m_running = 0;
    bool m_settled = false;
    std::function<void()> m_afterAll;
};

}  // namespace quorlen
