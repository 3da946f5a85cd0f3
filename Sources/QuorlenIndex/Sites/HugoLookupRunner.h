#pragma once

#include "ProcessRunner.h"
#include "Sites/HugoLookup.h"

#include <QString>

#include <optional>

namespace quorlen {

// Runs the tool lookup in a login shell: the shell with "-l", "-c" and the lookup script (the
// tool's name quoted inside it), standard input from the null device, in a process group of its
// own that a watchdog stops whole when it runs past the timeout. Blocks until it is done.
namespace HugoLookupRunner {

HugoLookup run(const QString& shell, const QString& tool,
               int timeoutMilliseconds = HugoLookup::timeout * 1000,
               const ProcessRunner::RunClock& clock = ProcessRunner::RunClock::steady());

// The shell the lookup runs for the current user: the account's shell in the user database,
// then $SHELL, then /bin/sh.
QString loginShell();
QString loginShell(const std::optional<QString>& account);

}  // namespace HugoLookupRunner
}  // namespace quorlen
