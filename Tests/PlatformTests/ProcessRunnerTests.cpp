#include "ProcessGroup.h"
#include "ProcessRunner.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace std::chrono_literals;

namespace {

ProcessRunner::Result shell(const QString& script, std::chrono::milliseconds timeout = 10s,
                            const QStringList& more = {})
{
    return ProcessRunner::run({.program = QStringLiteral("/bin/sh"),
                               .arguments = QStringList{QStringLiteral("-c"), script} + more,
                               .timeout = timeout});
}

}  // namespace

TEST(ProcessRunner, PassesArgumentsAsTheyAreAndCollectsBothStreams)
{
    // Standard input is the null device, so the read ends at once on end of file.
    const auto run = shell(QStringLiteral("printf '%s|' \"$0\" \"$1\"; echo oops >&2; "
                                          "read x; echo \"read $?\"; exit 4"),
                           10s, {QStringLiteral("a b; touch x"), QStringLiteral("$HOME")});
    EXPECT_EQ(run.launchError, std::nullopt);
    EXPECT_EQ(run.output, "a b; touch x|$HOME|read 1\n");
    EXPECT_EQ(run.errors, "oops\n");
    EXPECT_EQ(run.status, 4);
    EXPECT_FALSE(run.signalled);
    EXPECT_FALSE(run.timedOut);
}

TEST(ProcessRunner, ReportsTheSignalThatEndedTheProgram)
{
    const auto run = shell(QStringLiteral("kill -TERM $$"));
    EXPECT_TRUE(run.signalled);
    EXPECT_EQ(run.status, SIGTERM);
    EXPECT_FALSE(run.timedOut);
}

TEST(ProcessRunner, ProgramThatCannotStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto run = ProcessRunner::run(
        {.program = dir.filePath(QStringLiteral("missing")), .arguments = {}, .timeout = 10s});
    ASSERT_TRUE(run.launchError.has_value());
    EXPECT_FALSE(run.launchError->isEmpty());
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(run.output.isEmpty());
}

TEST(ProcessRunner, WatchdogStopsTheWholeGroup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = dir.filePath(QStringLiteral("held")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opened without waiting for a writer; it reports a hang-up once every writer is gone.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The shell holds the FIFO open and starts a child that inherits it, then waits for good.
    const auto run = shell(QStringLiteral("exec 3>'%1'; sleep 1000 & echo started; wait")
                               .arg(QString::fromLocal8Bit(fifo)),
                           300ms);
    EXPECT_TRUE(run.timedOut);
    EXPECT_TRUE(run.signalled);
    EXPECT_EQ(run.status, SIGKILL);
    ASSERT_EQ(run.output, "started\n");
    // The child was stopped with the shell: the FIFO has no writer left.
    pollfd watch{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&watch, 1, 5000), 1);
    EXPECT_TRUE(watch.revents & POLLHUP);
    ::close(reader);
}

TEST(ProcessGroup, RefusesIdsThatAreNoChildsGroup)
{
    for (const qint64 leader : {qint64(0), qint64(1), qint64(-4), qint64(1) << 40}) {
        const auto stopped = ProcessGroup::signal(leader);
        ASSERT_FALSE(stopped.has_value()) << leader;
        EXPECT_FALSE(stopped.error().isEmpty());
    }
    // A group that doesn't exist: the system's reason comes back.
    const auto gone = ProcessGroup::signal(std::numeric_limits<pid_t>::max(), 0);
    ASSERT_FALSE(gone.has_value());
    EXPECT_TRUE(gone.error().contains(QStringLiteral("No such process")));
}
