#include "SignalWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace quorlen {

namespace {

// The write end the handler uses. One watcher at a time owns it; the handler must reach it
// without locks, so it is a plain atomic file descriptor.
volatile sig_atomic_t gWriteFd = -1;
int gReadFd = -1;

extern "C" void forwardSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (gWriteFd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(gWriteFd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent), signals_(signalNumbers)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
    gReadFd = fds[0];
    gWriteFd = fds[1];
    notifier_ = new QSocketNotifier(gReadFd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::drain);

    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : signals_) ::sigaction(number, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    for (int number : signals_) ::signal(number, SIG_DFL);
    const int writeFd = gWriteFd;
    gWriteFd = -1;
    if (writeFd >= 0) ::close(writeFd);
    if (gReadFd >= 0) ::close(gReadFd);
    gReadFd = -1;
}

void SignalWatcher::drain()
{
    unsigned char byte = 0;
    while (::read(gReadFd, &byte, 1) == 1) Q_EMIT received(static_cast<int>(byte));
}

}  // namespace quorlen
