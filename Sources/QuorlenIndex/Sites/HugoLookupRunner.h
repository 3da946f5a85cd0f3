#pragma once

#include "Sites/HugoLookup.h"

#include <QString>

namespace quorlen {

// Runs the tool lookup in a login shell: the shell with "-l", "-c" and the lookup script (the
// tool's name quoted inside it), standard input from the null device, in a process group of its
// own that a watchdog stops whole when it runs past the timeout. Blocks until it is done.
namespace HugoLookupRunner {

HugoLookup run(const QString& shell, const QString& tool,
               int timeoutMilliseconds = HugoLookup::timeout * 1000);

// The shell the lookup runs for the current user: the user database's shell, then $SHELL,
// then /bin/sh.
QString loginShell();

}  // namespace HugoLookupRunner
}  // namespace quorlen
