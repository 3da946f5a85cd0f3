#include "ProcessRunner.h"

#include "PlatformLog.h"
#include "ProcessGroup.h"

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

std::chrono::milliseconds ProcessRunner::RunClock::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

bool ProcessRunner::RunClock::waitForEnd(QProcess& process, std::chrono::milliseconds limit) const
{
    return process.waitForFinished(clamped(limit.count()));
}

const ProcessRunner::RunClock& ProcessRunner::RunClock::steady()
{
    static const RunClock clock;
    return clock;
}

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
    const RunClock& clock = *request.clock;
    const std::chrono::milliseconds started = clock.now();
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
    if (!clock.waitForEnd(process, request.timeout - (clock.now() - started)) &&
        process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        stopGroup(process);
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // For a process ended by a signal, QProcess reports the signal number as the exit code.
    result.signalled = process.exitStatus() == QProcess::CrashExit;
    result.status = process.exitCode();
    result.elapsed = clock.now() - started;
    return result;
}

}  // namespace quorlen
