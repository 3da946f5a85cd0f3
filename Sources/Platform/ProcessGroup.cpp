#include "ProcessGroup.h"

#include "PlatformLog.h"

#include <sys/types.h>
#include <cerrno>
#include <cstring>
#include <limits>

namespace quorlen {

std::expected<void, QString> ProcessGroup::signal(qint64 leader, int signalNumber)
{
    // kill(0) is our own group and kill(-1) every process we may signal, so a leader of 0 or 1
    // (an unknown or finished child, or init) is never turned into a group id.
    if (leader <= 1 || leader > std::numeric_limits<pid_t>::max()) {
        qCWarning(lcPlatform) << "Refused to signal the process group of" << leader;
        return std::unexpected(
            QStringLiteral("Couldn't stop the process group: %1 isn't a child's process id")
                .arg(leader));
    }
    if (::kill(-static_cast<pid_t>(leader), signalNumber) != 0) {
        const int error = errno;
        qCWarning(lcPlatform) << "kill of process group" << leader
                              << "failed:" << std::strerror(error);
        return std::unexpected(QStringLiteral("Couldn't stop the process group: ") +
                               QString::fromLocal8Bit(std::strerror(error)));
    }
    return {};
}

}  // namespace quorlen
