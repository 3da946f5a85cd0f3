#include "FileStat.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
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

namespace {

FileStat fromStat(const struct stat& info)
{
    FileStat out;
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            out.kind = FileStat::Kind::file;
            break;
        case S_IFDIR:
            out.kind = FileStat::Kind::directory;
            break;
        case S_IFLNK:
            out.kind = FileStat::Kind::symlink;
            break;
        default:
            out.kind = FileStat::Kind::other;
            break;
    }
    out.inode = static_cast<quint64>(info.st_ino);
    out.device = static_cast<qint32>(info.st_dev);
    out.mtime = static_cast<double>(info.st_mtim.tv_sec) +
                static_cast<double>(info.st_mtim.tv_nsec) / 1'000'000'000.0;
    out.size = static_cast<qint64>(info.st_size);
    return out;
}

}  // namespace

std::expected<FileStat, int> FileStat::read(const QString& absolutePath)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(absolutePath).constData(), &info) != 0)
        return std::unexpected(errno);
    return fromStat(info);
}

std::expected<FileStat, int> FileStat::readAt(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(errno);
    return fromStat(info);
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
