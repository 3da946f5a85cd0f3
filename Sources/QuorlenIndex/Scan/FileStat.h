#pragma once

#include "PosixFiles.h"

#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// What the file system says about one path, without following a symbolic link.
struct FileStat {
    enum class Kind { file, directory, symlink, other };

    Kind kind = Kind::other;
    quint64 inode = 0;
    qint32 device = 0;
    double mtime = 0;  // seconds since 1970 UTC, with the nanoseconds as a fraction
    qint64 size = 0;   // -1: only the kind is known so far, as a listing gave it
    // Content not on the disk (cloud placeholders). Linux file systems have no such flag.
    bool isDataless = false;

    // None when lstat fails for any reason.
    static std::optional<FileStat> of(const QString& absolutePath);
    // The same, with lstat's errno when it fails, for callers that must tell a path that is
    // gone (ENOENT, ENOTDIR) from one that could not be read this time.
    static std::expected<FileStat, int> read(const QString& absolutePath);
    // The same for an entry of an open folder (a descriptor from open or dirfd), by its name.
    static std::expected<FileStat, int> readAt(int folder, const char* name);
    // What the system's lstat said, or its errno.
    static std::expected<FileStat, int> from(const std::expected<PosixFiles::Stat, int>& stat);

    bool operator==(const FileStat&) const = default;
};

// A folder's canonical location (links, "." and ".." resolved); when that fails (missing
// folder, unmounted volume), the path in clean form with links left as they are.
QString realPath(const QString& absolutePath);

}  // namespace quorlen
