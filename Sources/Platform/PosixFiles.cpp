#include "PosixFiles.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorlen::PosixFiles {

namespace {

Stat fromStat(const struct stat& info)
{
    Stat out;
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            out.kind = Stat::Kind::file;
            break;
        case S_IFDIR:
            out.kind = Stat::Kind::directory;
            break;
        case S_IFLNK:
            out.kind = Stat::Kind::symlink;
            break;
        default:
            out.kind = Stat::Kind::other;
            break;
    }
    out.inode = static_cast<quint64>(info.st_ino);
    out.device = static_cast<qint32>(info.st_dev);
    out.seconds = static_cast<qint64>(info.st_mtim.tv_sec);
    out.nanoseconds = static_cast<qint64>(info.st_mtim.tv_nsec);
    out.size = static_cast<qint64>(info.st_size);
    return out;
}

bool isDots(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The name as text, or none when the text does not encode back to the same bytes.
std::optional<QString> exactName(const char* name, QStringList* undecodable)
{
    QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == QByteArrayView(name)) return decoded;
    if (undecodable != nullptr) undecodable->append(decoded);
    return std::nullopt;
}

}  // namespace

std::expected<Stat, int> lstat(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::unexpected(errno);
    return fromStat(info);
}

std::expected<Stat, int> lstatAt(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(errno);
    return fromStat(info);
}

std::expected<QStringList, int> list(const QString& folder, QStringList* undecodable)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return std::unexpected(errno);
    QStringList names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        if (isDots(entry->d_name)) continue;
        if (std::optional<QString> name = exactName(entry->d_name, undecodable))
            names.append(std::move(*name));
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return std::unexpected(error);
    return names;
}

std::expected<std::vector<Entry>, int> listWithStats(const QString& folder,
                                                     QStringList* undecodable)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return std::unexpected(errno);
    const int fd = ::dirfd(dir);
    std::vector<Entry> entries;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const char* name = entry->d_name;
        if (isDots(name)) continue;
        if (std::optional<QString> text = exactName(name, undecodable))
            entries.push_back({std::move(*text), lstatAt(fd, name)});
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return std::unexpected(error);
    return entries;
}

bool isFolder(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::expected<QByteArray, int> read(const QString& path)
{
    // Opening without blocking and checking what was opened: a FIFO put in place of a file
    // between the walk's look and this read would otherwise wait for a writer forever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(EINVAL);
    }
    // Read straight into the result, sized from fstat with room to see the end in one more
    // read; a file that grew meanwhile grows the buffer.
    qsizetype capacity = 4096;
    if (info.st_size > 0) capacity = qsizetype(info.st_size) + 1;
    QByteArray bytes(capacity, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return std::unexpected(error);
        }
        if (got == 0) break;
        filled += qsizetype(got);
    }
    ::close(fd);
    bytes.truncate(filled);
    return bytes;
}

std::expected<QString, int> realPath(const QString& path)
{
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr)
        return std::unexpected(errno);
    return QFile::decodeName(resolved);
}

bool meansGone(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace quorlen::PosixFiles
