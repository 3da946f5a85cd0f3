#include "SignalWatcher.h"

#include "PlatformLog.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace quorlen {

namespace {

// The write end the handler uses. The handler must reach it without locks, so it is a
// lock-free atomic; -1 while no watcher exists. Claiming it is what makes a watcher the only one.
std::atomic<int> gWriteFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
// Held from the moment a watcher starts being made until it is destroyed, so two threads
// making watchers at once cannot both succeed.
std::atomic<bool> gClaimed{false};

extern "C" void forwardSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    const int fd = gWriteFd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

QString systemError(const char* call, int error)
{
    qCWarning(lcPlatform) << call << "failed:" << std::strerror(error);
    return QStringLiteral("Couldn't watch signals: %1: %2")
        .arg(QLatin1StringView(call), QString::fromLocal8Bit(std::strerror(error)));
}

void closeLogged(int fd)
{
    if (fd >= 0 && ::close(fd) != 0)
        qCWarning(lcPlatform) << "close of signal pipe failed:" << std::strerror(errno);
}

}  // namespace

std::expected<std::unique_ptr<SignalWatcher>, SignalWatcher::Failure> SignalWatcher::make(
    std::initializer_list<int> signalNumbers)
{
    bool claimed = false;
    if (!gClaimed.compare_exchange_strong(claimed, true)) {
        qCWarning(lcPlatform) << "Refused a second signal watcher";
        return std::unexpected(
            Failure{Failure::Kind::alreadyWatching,
                    QStringLiteral("Couldn't watch signals: another watcher is active.")});
    }

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        const int error = errno;
        gClaimed = false;
        return std::unexpected(
            Failure{Failure::Kind::systemCall, systemError("socketpair", error)});
    }
    gWriteFd = fds[1];

    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    std::vector<Previous> previous;
    for (int number : signalNumbers) {
        Previous before{number, {}};
        if (::sigaction(number, &action, &before.action) != 0) {
            const int error = errno;
            // All or nothing: a watcher that misses one of its signals is not made.
            restore(previous);
            gWriteFd = -1;
            closeLogged(fds[1]);
            closeLogged(fds[0]);
            gClaimed = false;
            return std::unexpected(
                Failure{Failure::Kind::systemCall, systemError("sigaction", error)});
        }
        previous.push_back(before);
    }
    return std::unique_ptr<SignalWatcher>(new SignalWatcher(fds[0], std::move(previous)));
}

SignalWatcher::SignalWatcher(int readFd, std::vector<Previous> previous)
    : m_readFd(readFd),
      m_notifier(new QSocketNotifier(readFd, QSocketNotifier::Read, this)),
      m_previous(std::move(previous))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::drain);
}

void SignalWatcher::restore(const std::vector<Previous>& previous)
{
    for (const auto& [number, action] : previous) {
        if (::sigaction(number, &action, nullptr) != 0)
            qCWarning(lcPlatform) << "sigaction restoring signal" << number
                                  << "failed:" << std::strerror(errno);
    }
}

SignalWatcher::~SignalWatcher()
{
    restore(m_previous);
    delete m_notifier;  // before its descriptor is closed
    m_notifier = nullptr;
    const int writeFd = gWriteFd.exchange(-1);
    closeLogged(writeFd);
    closeLogged(m_readFd);
    gClaimed = false;
}

void SignalWatcher::drain()
{
    unsigned char byte = 0;
    ssize_t got = 0;
    while ((got = ::read(m_readFd, &byte, 1)) == 1) Q_EMIT received(static_cast<int>(byte));
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        qCWarning(lcPlatform) << "read from signal pipe failed:" << std::strerror(errno);
}

}  // namespace quorlen
