#pragma once

#include <QString>

#include <optional>

namespace quorlen {

// The user's login shell: the user database's shell, then $SHELL, then /bin/sh.
namespace LoginShell {

// The first of the candidates that names a shell (is not empty).
QString choose(const std::optional<QString>& userDatabase,
               const std::optional<QString>& environment);

// The shell for the current user, read from the user database and the environment.
QString path();

}  // namespace LoginShell
}  // namespace quorlen
