/*
 * Runs the event loop beside a one-shot timer that the same loop serves, so a handler that blocks
 * delays the limit too.
 */
#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorlen::support {

int runEventLoop(std::chrono::milliseconds limit)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(kEventLoopTimedOut);
    });
    watchdog.start(limit);
    const int code = QCoreApplication::exec();
    // The flag decides, since other code could exit with the same number.
    if (timedOut)
        ADD_FAILURE() << "the event loop was still running after " << limit.count() << " ms";
    return code;
}

}  // namespace quorlen::support
