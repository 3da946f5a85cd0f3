#pragma once

#include <QString>

#include <optional>

namespace quorlen {

// The user's login shell: the user database's shell, then $SHELL, then /bin/sh. Reading the
// user database is the platform layer's; this is the choice between what it and the
// environment say.
namespace LoginShell {

// The first of the candidates that names a shell (is not empty).
QString choose(const std::optional<QString>& userDatabase,
               const std::optional<QString>& environment);

}  // namespace LoginShell
}  // namespace quorlen
