#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QProcess;

namespace quorlen {

// Runs a program to its end and collects what it printed. The program gets its arguments as a
// list (never a shell string), standard input from the null device and a process group of its
// own; when it runs past the timeout the whole group is killed, so nothing it started lives
// on. Blocks the calling thread, at most for the timeout and a short, bounded wait after a
// kill.
namespace ProcessRunner {

// Where a run's time comes from: the steady clock and real waits, or a test's clock that lets a
// long wait pass at once.
class RunClock {
public:
    virtual ~RunClock() = default;
    virtual std::chrono::milliseconds now() const;
    // Waits at most `limit` for the process to end; whether it ended.
    virtual bool waitForEnd(QProcess& process, std::chrono::milliseconds limit) const;

    static const RunClock& steady();
};

struct Request {
    QString program;
    QStringList arguments;
    std::chrono::milliseconds timeout{10'000};
    const RunClock* clock = &RunClock::steady();
};

struct Result {
    std::optional<QString> launchError;  // why the program didn't start; nothing else is set
    int status = 0;                      // the exit status, or the signal number when `signalled`
    bool signalled = false;
    bool timedOut = false;  // the watchdog killed the group
    std::chrono::milliseconds elapsed{0};
    QByteArray output;
    QByteArray errors;
};

Result run(const Request& request);

}  // namespace ProcessRunner
}  // namespace quorlen
