#include "Scan/ScanFileSystem.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorlen {

std::expected<QStringList, int> ScanFileSystem::list(const QString& folder) const
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return std::unexpected(errno);
    QStringList names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        names.append(QFile::decodeName(name));
    }
    const int error = errno;
    ::closedir(dir);
    // A listing cut short is not a listing: the names missing from it are not gone.
    if (error != 0) return std::unexpected(error);
    return names;
}

std::expected<FileStat, int> ScanFileSystem::lstat(const QString& path) const
{
    return FileStat::read(path);
}

bool ScanFileSystem::isFolder(const QString& path) const
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::expected<QByteArray, int> ScanFileSystem::read(const QString& path) const
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    struct stat info {};
    QByteArray bytes;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return std::unexpected(error);
        }
        if (got == 0) break;
        bytes.append(buffer, qsizetype(got));
    }
    ::close(fd);
    return bytes;
}

const ScanFileSystem& ScanFileSystem::posix()
{
    static const ScanFileSystem system;
    return system;
}

bool ScanFileSystem::meansGone(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace quorlen
