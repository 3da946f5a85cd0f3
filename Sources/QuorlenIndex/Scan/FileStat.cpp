/*
 * Turns lstat results into `FileStat` values and resolves folder paths. Lookups by path and by
 * name in an open folder both convert through `from`, so the two give the same fields for the same
 * result, and a failure travels up as its errno until `of` drops it.
 */
#include "FileStat.h"

#include "PosixFiles.h"

#include <QDir>

namespace quorlen {

std::optional<FileStat> FileStat::of(const QString& absolutePath)
{
    auto stat = read(absolutePath);
    if (!stat) return std::nullopt;
    return *stat;
}

std::expected<FileStat, int> FileStat::from(const std::expected<PosixFiles::Stat, int>& stat)
{
    if (!stat) return std::unexpected(stat.error());
    FileStat out;
    switch (stat->kind) {
        case PosixFiles::Stat::Kind::file:
            out.kind = FileStat::Kind::file;
            break;
        case PosixFiles::Stat::Kind::directory:
            out.kind = FileStat::Kind::directory;
            break;
        case PosixFiles::Stat::Kind::symlink:
            out.kind = FileStat::Kind::symlink;
            break;
        case PosixFiles::Stat::Kind::other:
            out.kind = FileStat::Kind::other;
            break;
    }
    out.inode = stat->inode;
    out.device = stat->device;
    // 1700000000 s and 500000000 ns give 1700000000.5; near that size a double steps by about 0.24
    // microseconds, so closer times can come out equal.
    out.mtime = static_cast<double>(stat->seconds) +
                static_cast<double>(stat->nanoseconds) / 1'000'000'000.0;
    out.size = stat->size;
    return out;
}

std::expected<FileStat, int> FileStat::read(const QString& absolutePath)
{
    return from(PosixFiles::lstat(absolutePath));
}

std::expected<FileStat, int> FileStat::readAt(int folder, const char* name)
{
    return from(PosixFiles::lstatAt(folder, name));
}

QString realPath(const QString& absolutePath)
{
    if (std::expected<QString, int> resolved = PosixFiles::realPath(absolutePath)) return *resolved;
    // Works on the text alone: "/a/b/../c" becomes "/a/c" even where b is a link.
    return QDir::cleanPath(absolutePath);
}

}  // namespace quorlen
