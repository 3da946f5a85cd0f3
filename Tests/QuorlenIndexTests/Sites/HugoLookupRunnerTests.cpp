/*
 * Checks how a tool is looked up through a login shell, with small shell scripts standing in for
 * that shell. A test writes its script into a temporary folder, hands the path to run() and reads
 * the HugoLookup that comes back: output, errors, exit status, signal, time-out or launch error.
 * Shells that hang are built on a FIFO without a writer, and a stepped clock lets the ten-second
 * limit pass without the wait.
 */
#include "Sites/HugoLookupRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <csignal>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// A fake login shell: a script that receives the lookup's arguments.
QString fakeShell(const QTemporaryDir& dir, const QByteArray& body,
                  const QString& name = QStringLiteral("fake-shell"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n" + body);
    // Closing writes out the buffered text, and it has to come before the script is run: Linux
    // refuses to execute a file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A clock whose waits for the shell's end pass at once: a wait the shell outlasts moves the
// clock on by all of it.
class SteppedRunClock final : public ProcessRunner::RunClock {
public:
    // Real time still counts; the waits that were skipped are added on top of it.
    std::chrono::milliseconds now() const override { return m_passed + RunClock::now(); }
    bool waitForEnd(QProcess& process, std::chrono::milliseconds limit) const override
    {
        // A limit of 0 only polls, so a shell that has already ended is reported without moving
        // the clock.
        if (process.waitForFinished(0)) return true;
        m_passed += limit;
        return false;
    }

private:
    // Mutable because waitForEnd() is const and still has to move the clock.
    mutable std::chrono::milliseconds m_passed{0};
};

// A FIFO nobody writes: opening it blocks for good, in the shell and its children alike.
QByteArray neverFifo(const QTemporaryDir& dir)
{
    const QByteArray fifo = dir.filePath(QStringLiteral("never")).toLocal8Bit();
    // An empty result means the FIFO couldn't be made; callers assert on it, or the shell would
    // fail at once instead of hanging.
    return ::mkfifo(fifo.constData(), 0600) == 0 ? fifo : QByteArray();
}

}  // namespace

TEST(HugoLookupRunner, LoginShellOfTheCurrentUser)
{
    EXPECT_FALSE(HugoLookupRunner::loginShell().isEmpty());
}

TEST(HugoLookupRunner, TheAccountShellComesBeforeSHELL)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fish = fakeShell(dir, "echo \"fish $1 $2\"\n", QStringLiteral("fish"));
    const QByteArray before = qgetenv("SHELL");
    // SHELL names a different shell, so getting the fish path back shows that the argument won.
    // The old value is put back before the lookup runs.
    qputenv("SHELL", "/usr/bin/zsh");
    const QString shell = HugoLookupRunner::loginShell(fish);
    qputenv("SHELL", before);
    EXPECT_EQ(shell, fish);
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"));
    EXPECT_EQ(lookup.shell, fish);
    // The fake prints its first two arguments, which pins the call as "-l -c" followed by the
    // script.
    EXPECT_EQ(lookup.output, "fish -l -c\n");
}

TEST(HugoLookupRunner, AShellThatNeverEndsIsGivenUpAfterTenSeconds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = neverFifo(dir);
    ASSERT_FALSE(fifo.isEmpty());
    // The shell blocks while opening the FIFO for the redirection, before read itself starts.
    const QString shell = fakeShell(dir, "read x < '" + fifo + "'\n");
    const SteppedRunClock clock;
    const HugoLookup lookup =
        HugoLookupRunner::run(shell, QStringLiteral("hugo"), HugoLookup::timeout * 1000, clock);
    EXPECT_TRUE(lookup.timedOut);
    // The seconds are measured on the stepped clock, so ten of them pass in far less real time.
    // The upper bound leaves room for real time and for further waits that the clock steps over.
    EXPECT_GE(lookup.seconds, 10.0);
    EXPECT_LE(lookup.seconds, 14.0);
    EXPECT_EQ(lookup.found(), std::nullopt);
}

TEST(HugoLookupRunner, AJobLeftHoldingThePipesCostsLittle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = neverFifo(dir);
    ASSERT_FALSE(fifo.isEmpty());
    const QString pidFile = dir.filePath(QStringLiteral("job"));
    // The job inherits both pipes and outlives the shell, as a profile's background job does.
    const QString shell = fakeShell(
        dir, "cat '" + fifo + "' &\necho $! > '" + pidFile.toLocal8Bit() + "'\necho done\n");
    // This run uses the real clock, since the point is how long the caller is actually held up.
    QElapsedTimer timer;
    timer.start();
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"));
    const qint64 took = timer.elapsed();
    QFile job(pidFile);
    // The job would block for good after the test, so it is killed by the process number the shell
    // wrote down, once the time has been taken.
    if (job.open(QIODevice::ReadOnly)) ::kill(pid_t(job.readAll().trimmed().toInt()), SIGKILL);
    // Waiting for the pipes to close would last until the time-out, because the job keeps them
    // open; the end of the shell has to be enough.
    EXPECT_LT(took, 2000);
    EXPECT_FALSE(lookup.timedOut);
    EXPECT_EQ(lookup.status, 0);
    EXPECT_EQ(lookup.output, "done\n");
}

TEST(HugoLookupRunner, RunsTheScriptInTheShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fake shell checks its arguments, then runs the script as a real shell would.
    const QString shell = fakeShell(dir,
                                    "[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 3\n"
                                    "PATH=/fake/bin:/usr/bin:/bin\nexport PATH\n"
                                    "command() { echo \"/fake/bin/$2\"; }\n"
                                    "eval \"$3\"\necho 'a warning' >&2\n");
    // The script arrives as $3. The fake replaces "command" with a function that prints its second
    // argument under /fake/bin, so the result doesn't depend on what is installed. Wrong leading
    // arguments would show up as status 3.
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"));
    EXPECT_EQ(lookup.launchError, std::nullopt);
    EXPECT_EQ(lookup.status, 0);
    EXPECT_FALSE(lookup.signalled);
    EXPECT_FALSE(lookup.timedOut);
    EXPECT_EQ(lookup.output, "/fake/bin:/usr/bin:/bin\n/fake/bin/hugo\n");
    EXPECT_EQ(lookup.errors, "a warning\n");
    // The first output line is the shell's PATH and the second is the tool's path; found() gives
    // both as a pair.
    EXPECT_EQ(lookup.found(), HugoLookup::Found({"/fake/bin:/usr/bin:/bin", "/fake/bin/hugo"}));
}

TEST(HugoLookupRunner, ToolNameStaysOneWord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The fake shell runs the script as "sh -c" would; the name tries to start a command.
    const QString shell = fakeShell(dir, "eval \"$3\"\n");
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("x; touch ") + marker);
    // The marker appears only if the shell takes the part after the semicolon as a command of its
    // own.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(lookup.found(), std::nullopt);
    EXPECT_NE(lookup.status, 0);
}

TEST(HugoLookupRunner, WatchdogStopsAHangingShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = dir.filePath(QStringLiteral("never")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening a FIFO nobody writes blocks for good, in a child of the shell too.
    const QString shell =
        fakeShell(dir, "echo started\ncat '" + fifo + "' &\nread x < '" + fifo + "'\n");
    // The limit is in milliseconds: 200 on the real clock. Both the shell and its background cat
    // are blocked by then, and cat holds the output pipe too.
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"), 200);
    EXPECT_TRUE(lookup.timedOut);
    EXPECT_TRUE(lookup.signalled);
    // For a shell ended by a signal, status holds the signal number; 9 is SIGKILL.
    EXPECT_EQ(lookup.status, 9);
    EXPECT_EQ(lookup.output, "started\n");
    // The sentence says 10 s although this run was given 200 ms, so the text doesn't follow the
    // limit passed in.
    EXPECT_EQ(lookup.report().first().toStdString(),
              (QStringLiteral("The login shell ") + shell +
               QStringLiteral(" hadn't finished after 10 s, and was stopped."))
                  .toStdString());
}

TEST(HugoLookupRunner, ShellThatCannotLaunch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-shell"));
    const HugoLookup lookup = HugoLookupRunner::run(missing, QStringLiteral("hugo"));
    ASSERT_TRUE(lookup.launchError);
    EXPECT_FALSE(lookup.launchError->isEmpty());
    // Status stays 0 when nothing was launched, so 0 means success only once launchError is known
    // to be empty.
    EXPECT_EQ(lookup.status, 0);
    EXPECT_EQ(lookup.seconds, 0);
    EXPECT_TRUE(lookup.output.isEmpty());
    EXPECT_EQ(lookup.report().size(), 1);
}
