#include "Sites/LoginShell.h"

#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quorlen {

QString LoginShell::choose(const std::optional<QString>& userDatabase,
                           const std::optional<QString>& environment)
{
    if (userDatabase && !userDatabase->isEmpty()) return *userDatabase;
    if (environment && !environment->isEmpty()) return *environment;
    return QStringLiteral("/bin/sh");
}

QString LoginShell::path()
{
    std::optional<QString> fromDatabase;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_shell)
        fromDatabase = QString::fromLocal8Bit(found->pw_shell);
    std::optional<QString> fromEnvironment;
    if (qEnvironmentVariableIsSet("SHELL")) fromEnvironment = qEnvironmentVariable("SHELL");
    return choose(fromDatabase, fromEnvironment);
}

}  // namespace quorlen
