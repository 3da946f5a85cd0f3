/*
 * Runs the lookup script in a login shell, waits for it up to a limit and gathers how it ended and
 * what it printed. One clock covers the launch and the run, so a slow start uses up part of the
 * same limit.
 */
#include "Sites/HugoLookupRunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>
#include <csignal>

namespace quorlen {

HugoLookup HugoLookupRunner::run(const QString& shell, const QString& tool, int timeoutMilliseconds)
{
    QProcess process;
    process.setProgram(shell);
    process.setArguments({QStringLiteral("-l"), QStringLiteral("-c"), HugoLookup::script(tool)});
    // A startup file that reads standard input gets end of file at once instead of waiting for
    // someone to type.
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so the watchdog stops whatever the shell started too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(timeoutMilliseconds)) {
        // Read before the kill below, which could replace it with a crash message.
        const QString error = process.errorString();
        if (process.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished(-1);
        }
        return HugoLookup(shell, error, 0, false, false, 0, QString(), QString(), tool);
    }
    bool timedOut = false;
    const qint64 left = timeoutMilliseconds - clock.elapsed();
    // A negative wait would mean no limit at all, so an allowance that is used up becomes zero.
    if (!process.waitForFinished(static_cast<int>(std::max<qint64>(left, 0)))) {
        timedOut = true;
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(-1);
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    const bool signalled = process.exitStatus() == QProcess::CrashExit;
    return HugoLookup(shell, std::nullopt, process.exitCode(), signalled, timedOut,
                      static_cast<double>(clock.elapsed()) / 1000.0, output, errors, tool);
}

}  // namespace quorlen
