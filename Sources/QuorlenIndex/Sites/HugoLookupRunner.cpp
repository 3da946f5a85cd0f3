/*
 * Runs the lookup script through a login shell and copies the process result into a `HugoLookup`.
 * It also picks that shell from the account's entry and the environment.
 */
#include "Sites/HugoLookupRunner.h"

#include "ProcessRunner.h"
#include "Sites/LoginShell.h"
#include "UserDatabase.h"

#include <QtGlobal>

namespace quorlen {

HugoLookup HugoLookupRunner::run(const QString& shell, const QString& tool, int timeoutMilliseconds,
                                 const ProcessRunner::RunClock& clock)
{
    const ProcessRunner::Result result = ProcessRunner::run({
        .program = shell,
        .arguments = {QStringLiteral("-l"), QStringLiteral("-c"), HugoLookup::script(tool)},
        .timeout = std::chrono::milliseconds(timeoutMilliseconds),
        .clock = &clock,
    });
    HugoLookup lookup;
    lookup.shell = shell;
    lookup.tool = tool;
    // Without a started process there is no status or output, so only shell, tool and error are
    // filled in.
    if (result.launchError) {
        lookup.launchError = result.launchError;
        return lookup;
    }
    lookup.status = result.status;
    lookup.signalled = result.signalled;
    lookup.timedOut = result.timedOut;
    // The elapsed count is in milliseconds: 2500 becomes 2.5.
    lookup.seconds = static_cast<double>(result.elapsed.count()) / 1000.0;
    lookup.output = QString::fromLocal8Bit(result.output);
    lookup.errors = QString::fromLocal8Bit(result.errors);
    return lookup;
}

QString HugoLookupRunner::loginShell()
{
    return loginShell(UserDatabase::loginShell());
}

QString HugoLookupRunner::loginShell(const std::optional<QString>& account)
{
    std::optional<QString> fromEnvironment;
    // Unset and empty differ here: an unset variable is passed on as none, an empty one as an
    // empty string.
    if (qEnvironmentVariableIsSet("SHELL")) fromEnvironment = qEnvironmentVariable("SHELL");
    return LoginShell::choose(account, fromEnvironment);
}

}  // namespace quorlen
