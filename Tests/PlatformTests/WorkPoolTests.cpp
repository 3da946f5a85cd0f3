#include "WorkPool.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

using namespace quorlen;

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
