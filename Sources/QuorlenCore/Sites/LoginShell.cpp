/*
 * Settles on one shell path, treating a candidate that is present but empty as if it were absent.
 */
#include "Sites/LoginShell.h"

namespace quorlen {

QString LoginShell::choose(const std::optional<QString>& userDatabase,
                           const std::optional<QString>& environment)
{
    if (userDatabase && !userDatabase->isEmpty()) return *userDatabase;
    if (environment && !environment->isEmpty()) return *environment;
    return QStringLiteral("/bin/sh");
}

}  // namespace quorlen
