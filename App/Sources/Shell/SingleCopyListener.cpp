#include "Shell/SingleCopyListener.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(listenLog, "quorlen.shell")

// Connections taken in one turn of the event loop; the rest wait for the next turn.
constexpr int acceptsPerTurn = 64;

}  // namespace

SingleCopyListener::SingleCopyListener(TimerSource& timers, std::chrono::milliseconds retry,
                                       QObject* parent)
    : QObject(parent), m_timers(timers), m_retryDelay(retry)
{
}

SingleCopyListener::~SingleCopyListener()
{
    close();
}

bool SingleCopyListener::listen(const QString& path, QString* error)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path)) {
        *error = QStringLiteral("The socket path is too long: ") + path;
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::unlink(native.constData());
    // Only the owner may connect: the folder is usually the owner's alone, the mode says so too.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    m_fd = fd;
    m_path = native;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleCopyListener::acceptWaiting);
    m_notifier->setEnabled(true);
    return true;
}

void SingleCopyListener::close()
{
    m_retry.reset();
    if (m_notifier) {
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_path.constData());
    }
}

void SingleCopyListener::acceptWaiting()
{
    for (int taken = 0; m_fd >= 0 && taken < acceptsPerTurn; ++taken) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            m_failing = false;
            // A connection whose program ended before saying anything is closed at once: a
            // queue of such connections then costs no descriptors while it drains.
            char first = 0;
            if (::recv(connection, &first, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
                ::close(connection);
                continue;
            }
            emit accepted(qintptr(connection));
            continue;
        }
        const int failure = errno;
        if (failure == EAGAIN || failure == EWOULDBLOCK) return;
        // The connection went before it was taken: the next one may be fine.
        if (failure == EINTR || failure == ECONNABORTED || failure == EPROTO) continue;
        // Out of descriptors while holding connections: the oldest makes room.
        if (failure == EMFILE && relief && relief()) continue;
        // Out of descriptors or memory, or anything else: the socket stays open, and the
        // connections wait in its queue until the retry.
        // Said without a stream, which could need what just ran out.
        if (!std::exchange(m_failing, true))
            qCWarning(listenLog, "Couldn't accept another copy's connection: %s",
                      std::strerror(failure));
        m_notifier->setEnabled(false);
        m_retry = m_timers.after(m_retryDelay, [this] {
            m_retry.reset();
            if (!m_notifier) return;
            m_notifier->setEnabled(true);
            acceptWaiting();
        });
        return;
    }
}

}  // namespace quorlen
