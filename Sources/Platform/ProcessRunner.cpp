#include "ProcessRunner.h"

#include "PlatformLog.h"
#include "ProcessGroup.h"

#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>
#include <algorithm>
#include <climits>

namespace quorlen {

namespace {

// How long a killed group's leader may take to be reaped. SIGKILL cannot be caught, so this is
// only exceeded by a process stuck in the kernel; then we give up rather than block for good.
constexpr int kReapMilliseconds = 2000;

int clamped(qint64 milliseconds)
{
    return static_cast<int>(std::clamp<qint64>(milliseconds, 0, INT_MAX));
}

void stopGroup(QProcess& process)
{
    // A failure is logged by the group; killing the leader too covers a child that never got
    // as far as its own group.
    [[maybe_unused]] const auto stopped = ProcessGroup::signal(process.processId());
    process.kill();
    if (!process.waitForFinished(kReapMilliseconds)) {
        qCWarning(lcPlatform) << "Process" << process.program() << "still running"
                              << kReapMilliseconds << "ms after it was killed";
    }
}

}  // namespace

ProcessRunner::Result ProcessRunner::run(const Request& request)
{
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Only async-signal-safe calls are allowed between fork and exec. Should setpgid fail, the
    // group kill below fails harmlessly (there is no such group) and the leader is killed alone.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    const qint64 limit = request.timeout.count();
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(clamped(limit))) {
        Result failed;
        failed.launchError = process.errorString();
        if (process.state() != QProcess::NotRunning) stopGroup(process);
        return failed;
    }

    Result result;
    // waitForFinished also answers false for a process that has already ended, so only one
    // that is still running counts as timed out.
    if (!process.waitForFinished(clamped(limit - clock.elapsed())) &&
        process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        stopGroup(process);
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // For a process ended by a signal, QProcess reports the signal number as the exit code.
    result.signalled = process.exitStatus() == QProcess::CrashExit;
    result.status = process.exitCode();
    result.elapsed = std::chrono::milliseconds(clock.elapsed());
    return result;
}

}  // namespace quorlen
