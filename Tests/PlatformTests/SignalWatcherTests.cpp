/*
 * Raises real signals and reads the process's signal table to check how SignalWatcher takes
 * handlers over and gives them back. Handlers are shared by the whole process, so one watcher may
 * exist at a time and its lifetime decides when the old handlers return. The last test reads the
 * platform log category, whose warnings are off unless rules turn them on.
 */
#include "PlatformLog.h"
#include "SignalWatcher.h"

#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Passing a null new action makes sigaction report the current handler without changing it.
void (*handlerOf(int number))(int)
{
    struct sigaction current = {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler;
}

}  // namespace

TEST(SignalWatcher, DeliversSignalOnTheEventLoop)
{
    auto watcher = SignalWatcher::make({SIGUSR1});
    ASSERT_TRUE(watcher.has_value()) << watcher.error().description.toStdString();
    int received = 0;
    QObject::connect(watcher->get(), &SignalWatcher::received, [&](int number) {
        received = number;
        QCoreApplication::quit();
    });
    // The zero timer fires only once the loop is running, so the signal is raised after the
    // connection is made and while the loop can deliver it.
    QTimer::singleShot(0, [] { ::raise(SIGUSR1); });
    runEventLoop();
    EXPECT_EQ(received, SIGUSR1);
}

TEST(SignalWatcher, RefusesASecondWatcher)
{
    // Noted before the refused call, to show later that SIGUSR2 was left alone.
    const auto before = handlerOf(SIGUSR2);
    auto first = SignalWatcher::make({SIGUSR1});
    ASSERT_TRUE(first.has_value());
    const auto second = SignalWatcher::make({SIGUSR2});
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().kind, SignalWatcher::Failure::Kind::alreadyWatching);
    EXPECT_FALSE(second.error().description.isEmpty());
    // The refused one changed nothing; once the first is gone another may watch.
    EXPECT_EQ(handlerOf(SIGUSR2), before);
    // The arrow reaches the pointer inside the result, so this destroys the watcher itself and
    // frees the single place.
    first->reset();
    EXPECT_TRUE(SignalWatcher::make({SIGUSR2}).has_value());
}

TEST(SignalWatcher, InstallsAllOrNothingAndPutsHandlersBack)
{
    ::signal(SIGUSR2, SIG_IGN);
    // SIGKILL cannot be caught, so the whole watcher is refused and SIGUSR2 keeps its handler.
    const auto refused = SignalWatcher::make({SIGUSR2, SIGKILL});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, SignalWatcher::Failure::Kind::systemCall);
    EXPECT_TRUE(refused.error().description.contains(QStringLiteral("sigaction")));
    EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
    {
        // The inner block ends the watcher's life before the last check, which expects SIG_IGN
        // back, the handler found at the start, and not the system default.
        auto watcher = SignalWatcher::make({SIGUSR2});
        ASSERT_TRUE(watcher.has_value());
        EXPECT_NE(handlerOf(SIGUSR2), SIG_IGN);
    }
    EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
    ::signal(SIGUSR2, SIG_DFL);
}

TEST(PlatformLog, QuietByDefault)
{
    // Rules from the environment can switch the category on, which would make the checks below
    // meaningless.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "logging rules are set";
    EXPECT_STREQ(lcPlatform().categoryName(), "quorlen.platform");
    EXPECT_FALSE(lcPlatform().isWarningEnabled());
    EXPECT_FALSE(lcPlatform().isDebugEnabled());
}
