#include "WorkPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace quorlen {

namespace {

Q_GLOBAL_STATIC(QThreadPool, pool)

void drain()
{
    if (pool.exists()) pool->waitForDone();
}

}  // namespace

QThreadPool* WorkPool::instance()
{
    // The first caller registers the drain; Qt guards the list of routines itself.
    static const bool drained = [] {
        qAddPostRoutine(drain);
        return true;
    }();
    (void)drained;
    return pool();
}

}  // namespace quorlen
