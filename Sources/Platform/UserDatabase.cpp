/*
 * Looks up a user's login shell with the reentrant passwd call, growing the buffer until the entry
 * fits or the size limit is reached.
 */
#include "UserDatabase.h"

#include "PlatformLog.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quorlen {

namespace {

// An entry larger than this is not a real one; the lookup gives up instead of growing without end.
constexpr size_t kLargestBuffer = 1 << 20;

size_t suggestedBufferSize()
{
    // `sysconf` gives -1 when it has no suggestion, which a cast to `size_t` would turn into an
    // enormous size.
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return size > 0 ? static_cast<size_t>(size) : 16384;
}

}  // namespace

std::optional<QString> UserDatabase::loginShell(quint32 userId)
{
    std::vector<char> buffer(suggestedBufferSize());
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // From 16384 the buffer doubles six times to reach the limit. That size is still tried, and
    // ERANGE there is logged as a failure.
    while ((error = ::getpwuid_r(static_cast<uid_t>(userId), &entry, buffer.data(), buffer.size(),
                                 &found)) == ERANGE &&
           buffer.size() < kLargestBuffer)
        buffer.resize(buffer.size() * 2);
    if (error != 0) {
        qCWarning(lcPlatform) << "getpwuid_r for user" << userId
                              << "failed:" << std::strerror(error);
        return std::nullopt;
    }
    if (found == nullptr || found->pw_shell == nullptr || *found->pw_shell == '\0')
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_shell);
}

std::optional<QString> UserDatabase::loginShell()
{
    return loginShell(static_cast<quint32>(::getuid()));
}

}  // namespace quorlen
