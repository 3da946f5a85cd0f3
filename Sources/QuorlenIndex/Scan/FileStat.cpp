#include "FileStat.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace quorlen {

std::optional<FileStat> FileStat::of(const QString& absolutePath)
{
    auto stat = read(absolutePath);
    if (!stat) return std::nullopt;
    return *stat;
}

std::expected<FileStat, int> FileStat::read(const QString& absolutePath)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(absolutePath).constData(), &info) != 0)
        return std::unexpected(errno);
    FileStat out;
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            out.kind = Kind::file;
            break;
        case S_IFDIR:
            out.kind = Kind::directory;
            break;
        case S_IFLNK:
            out.kind = Kind::symlink;
            break;
        default:
            out.kind = Kind::other;
            break;
    }
    out.inode = static_cast<quint64>(info.st_ino);
    out.device = static_cast<qint32>(info.st_dev);
    out.mtime = static_cast<double>(info.st_mtim.tv_sec) +
                static_cast<double>(info.st_mtim.tv_nsec) / 1'000'000'000.0;
    out.size = static_cast<qint64>(info.st_size);
    return out;
}

QString realPath(const QString& absolutePath)
{
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(absolutePath).constData(), resolved) != nullptr) {
        return QFile::decodeName(resolved);
    }
    return QDir::cleanPath(absolutePath);
}

}  // namespace quorlen
