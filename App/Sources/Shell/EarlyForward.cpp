#include "Shell/EarlyForward.h"

#include "Shell/SingleCopy.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorlen {

namespace {

// Closes the descriptor however the hand-over ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QStringList EarlyForward::links(int argc, char** argv)
{
    QStringList found;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("quorlen:"))) found << argument;
    }
    return found;
}

bool EarlyForward::handOver(const QString& socket, const QStringList& links, int patience)
{
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    Descriptor connection{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (connection.fd < 0) return false;
    // A listening copy accepts at once; anything else (no file, a crashed copy's socket) is
    // refused at once.
    if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    const QByteArray request = SingleCopy::encode(SingleCopy::Request{true, false, links});
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t wrote = ::send(connection.fd, request.constData() + sent,
                                     size_t(request.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        sent += wrote;
    }
    // The running copy answers once its panel is shown; the request holds even when the
    // answer comes too late.
    QDeadlineTimer deadline(patience);
    char byte = 0;
    while (!deadline.hasExpired()) {
        pollfd wait{connection.fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = ::recv(connection.fd, &byte, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == '\n') break;
    }
    return true;
}

}  // namespace quorlen
