#include "ConfinedFiles.h"

#include <QFile>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace quorlen::ConfinedFiles {

namespace {

// Closes the descriptor when it goes out of scope, keeping errno as it was.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

QByteArray relativeBytes(const QString& relative)
{
    return relative.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(relative);
}

bool isInside(const QByteArray& folder, const QByteArray& base)
{
    return folder == base || (folder.startsWith(base) && folder.size() > base.size() &&
                              (base.endsWith('/') || folder.at(base.size()) == '/'));
}

// The check by real paths, for kernels without openat2 (before 5.6) and for absolute links
// that openat2 refuses even when they lead back inside: the resolved folder must lie inside
// the base's real path right before the open. A folder is opened through its links; any other
// last component is not followed.
int openCheckedByPath(const QString& base, const QByteArray& relative, int flags, unsigned mode)
{
    char resolvedBase[PATH_MAX];
    if (::realpath(QFile::encodeName(base).constData(), resolvedBase) == nullptr) return -1;
    const QByteArray full = QFile::encodeName(base) + '/' + relative;
    char resolved[PATH_MAX];
    if (flags & O_DIRECTORY) {
        if (::realpath(full.constData(), resolved) == nullptr) return -1;
        if (!isInside(QByteArray(resolved), QByteArray(resolvedBase))) {
            errno = EXDEV;
            return -1;
        }
        return ::open(resolved, flags, mode);
    }
    const qsizetype slash = full.lastIndexOf('/');
    if (::realpath(full.left(slash).constData(), resolved) == nullptr) return -1;
    if (!isInside(QByteArray(resolved), QByteArray(resolvedBase))) {
        errno = EXDEV;
        return -1;
    }
    const QByteArray target = QByteArray(resolved) + '/' + full.mid(slash + 1);
    return ::open(target.constData(), flags | O_NOFOLLOW, mode);
}

// Opens `relative` beneath `base`; -1 with errno set on failure.
int openBeneath(const QString& base, const QByteArray& relative, int flags, unsigned mode = 0)
{
    Descriptor folder(
        ::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return -1;
    open_how how{};
    how.flags = static_cast<quint64>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, folder.get(), relative.constData(), &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
    // EXDEV also comes from an absolute link on the way, which may lead back inside.
    if (fd < 0 && (errno == ENOSYS || errno == EXDEV))
        return openCheckedByPath(base, relative, flags | O_CLOEXEC, mode);
    return static_cast<int>(fd);
}

// Opens an existing regular file beneath `base`; -1 with errno set otherwise (EISDIR for a
// folder, EINVAL for anything else). The open never blocks: a FIFO or device put in place of
// the file would otherwise wait for a peer forever. The descriptor is made blocking again.
int openRegular(const QString& base, const QByteArray& relative, int flags)
{
    Descriptor fd(openBeneath(base, relative, flags | O_NONBLOCK));
    if (fd.get() < 0) return -1;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return -1;
    return fd.release();
}

struct Parent {
    int fd;
    QByteArray name;
};

// The folder that holds `relative`, opened for reading (so it can be synced), and the name of
// the entry inside it.
std::expected<Parent, int> openParent(const QString& base, const QString& relative)
{
    const QByteArray bytes = QFile::encodeName(relative);
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : bytes.left(slash);
    const QByteArray name = slash < 0 ? bytes : bytes.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") return std::unexpected(EINVAL);
    const int fd = openBeneath(base, folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return std::unexpected(errno);
    return Parent{fd, name};
}

Result syncFolder(int fd)
{
    if (::fsync(fd) != 0) return std::unexpected(errno);
    return {};
}

}  // namespace

std::expected<QByteArray, int> read(const QString& base, const QString& relative)
{
    Descriptor fd(openRegular(base, relativeBytes(relative), O_RDONLY | O_NOFOLLOW));
    if (fd.get() < 0) return std::unexpected(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(errno);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<qsizetype>(count));
    }
    return bytes;
}

std::expected<int, int> openForWriting(const QString& base, const QString& relative)
{
    const int fd = openRegular(base, relativeBytes(relative), O_WRONLY | O_NOFOLLOW);
    if (fd < 0) return std::unexpected(errno);
    return fd;
}

std::expected<int, int> createExclusive(const QString& base, const QString& relative, unsigned mode)
{
    const int fd =
        openBeneath(base, relativeBytes(relative), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd < 0) return std::unexpected(errno);
    return fd;
}

Result syncParent(const QString& base, const QString& relative)
{
    auto parent = openParent(base, relative);
    if (!parent) return std::unexpected(parent.error());
    Descriptor folder(parent->fd);
    return syncFolder(folder.get());
}

Result makeFolder(const QString& base, const QString& relative, unsigned mode)
{
    auto parent = openParent(base, relative);
    if (!parent) return std::unexpected(parent.error());
    Descriptor folder(parent->fd);
    if (::mkdirat(folder.get(), parent->name.constData(), mode) != 0) return std::unexpected(errno);
    return syncFolder(folder.get());
}

Result removeFile(const QString& base, const QString& relative)
{
    auto parent = openParent(base, relative);
    if (!parent) return std::unexpected(parent.error());
    Descriptor folder(parent->fd);
    if (::unlinkat(folder.get(), parent->name.constData(), 0) != 0) return std::unexpected(errno);
    return syncFolder(folder.get());
}

Result removeFolder(const QString& base, const QString& relative)
{
    auto parent = openParent(base, relative);
    if (!parent) return std::unexpected(parent.error());
    Descriptor folder(parent->fd);
    if (::unlinkat(folder.get(), parent->name.constData(), AT_REMOVEDIR) != 0)
        return std::unexpected(errno);
    return syncFolder(folder.get());
}

Result writeAll(int fd, QByteArrayView bytes)
{
    qsizetype position = 0;
    while (position < bytes.size()) {
        const ssize_t count =
            ::write(fd, bytes.data() + position, static_cast<size_t>(bytes.size() - position));
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        position += static_cast<qsizetype>(count);
    }
    return {};
}

Result truncate(int fd, qint64 length)
{
    while (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) return std::unexpected(errno);
    }
    return {};
}

Result sync(int fd)
{
    if (::fsync(fd) != 0) return std::unexpected(errno);
    return {};
}

void close(int fd)
{
    if (fd >= 0) ::close(fd);
}

}  // namespace quorlen::ConfinedFiles
