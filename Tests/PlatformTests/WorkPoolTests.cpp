#include "WorkPool.h"

#include "ThreadPriority.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace quorlen;

// Every thread of the pool runs below the thread that hands it work, which keeps its own
// priority: held together, the tasks each have a thread of their own.
TEST(WorkPool, EveryWorkThreadRunsBelowTheInterfaceThread)
{
    QThreadPool* pool = WorkPool::instance();
    const int before = getpriority(PRIO_PROCESS, 0);
    const int threads = pool->maxThreadCount();
    QSemaphore started;
    QSemaphore go;
    QSemaphore done;
    std::mutex mutex;
    std::vector<int> niceness;
    for (int at = 0; at < threads; ++at)
        pool->start([&] {
            {
                const std::lock_guard lock(mutex);
                niceness.push_back(getpriority(PRIO_PROCESS, 0));
            }
            started.release();
            // Held until all have started, so no thread runs two of them; the wait is a safety
            // net only.
            (void)go.tryAcquire(1, 20'000);
            done.release();
        });
    EXPECT_TRUE(started.tryAcquire(threads, 20'000));
    go.release(threads);
    ASSERT_TRUE(done.tryAcquire(threads, 20'000));
    ASSERT_EQ(int(niceness.size()), threads);
    for (const int each : niceness)
        EXPECT_EQ(each, std::max(before, ThreadPriority::backgroundNiceness));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
}

// Qt spreads a large antialiased fill over its global pool and waits for the pieces. With every
// thread of the work pool held by a long task, such a paint still ends: the held tasks are let
// go only after it, and each finds it was let go rather than given up waiting.
TEST(WorkPool, APaintEndsWhileEveryWorkThreadIsHeld)
{
    QThreadPool* pool = WorkPool::instance();
    ASSERT_NE(pool, QThreadPool::globalInstance());
    const int threads = pool->maxThreadCount();
    QSemaphore running;
    QSemaphore letGo;
    std::atomic<int> released = 0;
    for (int at = 0; at < threads; ++at)
        pool->start([&] {
            running.release();
            // A safety net only: a paint stuck behind these tasks fails the test, not hangs it.
            if (letGo.tryAcquire(1, 20'000)) ++released;
        });
    running.acquire(threads);

    QImage image(1200, 1200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 255, 128), 3));
        painter.setBrush(QColor(255, 0, 0, 200));
        painter.drawRoundedRect(QRectF(10.5, 10.5, 1150, 1150), 40, 40);
    }
    letGo.release(threads);
    pool->waitForDone();

    EXPECT_EQ(released.load(), threads);
    EXPECT_NE(image.pixelColor(600, 600), QColor(Qt::white));
}
