#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

namespace quorlen {

// File-system calls on a path inside a folder that never reach outside that folder. Every
// path is resolved beneath the folder (Linux openat2 with RESOLVE_BENEATH), so ".." or a
// symbolic link on the way that leads outside makes the call fail (EXDEV, ELOOP) instead of
// touching a file elsewhere; the last component is never followed. Paths are "/"-separated and
// relative to `base`, an absolute folder path. Errors are errno values.
//
// Calls that add or remove a folder entry (create, unlink, mkdir, rmdir) flush the parent
// folder with fsync, so the new or removed name survives a power loss.
namespace ConfinedFiles {

using Result = std::expected<void, int>;

// The whole content of a regular file; EISDIR, ELOOP or EINVAL for anything else.
std::expected<QByteArray, int> read(const QString& base, const QString& relative);

// An existing file opened for writing: no create, no truncate, no following of a link.
std::expected<int, int> openForWriting(const QString& base, const QString& relative);

// A new file, created exclusively (EEXIST when anything is there, a link included) with the
// permission bits `mode` less the umask, opened for writing. The caller writes, syncs the
// file and then calls syncParent.
std::expected<int, int> createExclusive(const QString& base, const QString& relative,
                                        unsigned mode);

// fsync of the folder that holds `relative`.
Result syncParent(const QString& base, const QString& relative);

// mkdir with `mode` less the umask, then an fsync of its parent.
Result makeFolder(const QString& base, const QString& relative, unsigned mode);
// unlink of a file (not a folder), then an fsync of its parent.
Result removeFile(const QString& base, const QString& relative);
// rmdir of an empty folder, then an fsync of its parent.
Result removeFolder(const QString& base, const QString& relative);

// write(2) until every byte is written; EINTR is retried.
Result writeAll(int fd, QByteArrayView bytes);
Result truncate(int fd, qint64 length);
Result sync(int fd);
void close(int fd);

}  // namespace ConfinedFiles
}  // namespace quorlen
