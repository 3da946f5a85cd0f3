#include "ProcessRunner.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace quorlen;

namespace {

// One value passed from one thread to another under a lock of its own.
class Handoff {
public:
    void give(std::shared_ptr<const int> value)
    {
        {
            std::lock_guard lock(m_lock);
            m_value = std::move(value);
        }
        m_ready.notify_all();
    }

    std::shared_ptr<const int> take()
    {
        std::unique_lock lock(m_lock);
        m_ready.wait(lock, [this] { return m_value != nullptr; });
        return m_value;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::shared_ptr<const int> m_value;
};

}  // namespace

// The git reader, the sites and the app start processes from threads that also pass results
// on. In the ThreadSanitizer build a process start must leave such a thread's hand-overs
// visible: a value made on one thread and read on a third through it is no race.
TEST(ProcessStartHandOver, AThreadThatStartedAProcessStillPassesValuesOn)
{
    const QString program = QStandardPaths::findExecutable("true");
    if (program.isEmpty()) GTEST_SKIP() << "no `true` program to start";

    Handoff made;
    Handoff passed;
    int read = 0;
    std::thread reader([&] { read = *passed.take(); });
    std::thread maker([&] { made.give(std::make_shared<const int>(42)); });

    // Started while the other threads run, as the engine's processes are.
    const ProcessRunner::Result result = ProcessRunner::run({program, {}});
    EXPECT_FALSE(result.launchError.has_value());
    EXPECT_EQ(result.status, 0);

    passed.give(made.take());
    maker.join();
    reader.join();
    EXPECT_EQ(read, 42);
}
