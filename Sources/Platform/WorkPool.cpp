#include "WorkPool.h"

#include "QuitTiming.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace quorlen {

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
        return true;
    }();
    (void)drained;
    return &pool;
}

}  // namespace quorlen
