#include "WorkPool.h"

#include "QuitTiming.h"
#include "ThreadPriority.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace quorlen {

namespace {

// Lowers every thread of `pool` once, below the interface thread: one task per thread, each
// held until all have started, so no thread takes two of them. The threads are kept for the
// process, so none is made again at the default priority.
void lowerEachThread(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    auto started = std::make_shared<QSemaphore>();
    for (int at = 0; at < threads; ++at)
        pool.start([started, threads] {
            ThreadPriority::lowerForBackgroundWork();
            started->release();
            started->acquire(threads);
            started->release(threads);
        });
}

}  // namespace

QThreadPool* WorkPool::instance()
{
    // A function's own static rather than Qt's global-static holder, whose teardown fence
    // ThreadSanitizer cannot follow. The first caller registers the drain; Qt guards the list
    // of routines itself.
    static QThreadPool pool;
    static const bool drained = [] {
        qAddPostRoutine([] {
            QuitTiming::reached("work pool draining");
            pool.waitForDone();
            QuitTiming::reached("work pool drained");
        });
        lowerEachThread(pool);
        return true;
    }();
    (void)drained;
    return &pool;
}

}  // namespace quorlen
