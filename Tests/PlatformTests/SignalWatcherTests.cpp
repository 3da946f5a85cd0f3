#include "SignalWatcher.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;

TEST(SignalWatcher, DeliversSignalOnTheEventLoop)
{
    SignalWatcher watcher({SIGUSR1});
    int received = 0;
    QObject::connect(&watcher, &SignalWatcher::received, [&](int number) {
        received = number;
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, [] { ::raise(SIGUSR1); });
    QCoreApplication::exec();
    EXPECT_EQ(received, SIGUSR1);
}
