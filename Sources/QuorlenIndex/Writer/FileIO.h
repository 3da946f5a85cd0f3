#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <variant>

namespace quorlen {

// The lowest layer of the writer. An existing file is always overwritten in place, never
// replaced by a temporary file, so it keeps its inode, owner, permissions, extended attributes
// and hard links; every byte written is flushed with fsync before an operation returns, and so
// is the folder entry of every file or folder created or removed. Every path is a `Target`:
// a relative path resolved beneath its folder, so nothing is written outside it.
namespace FileIO {

// A path inside a folder: the folder's absolute path and the "/"-separated path in it.
struct Target {
    QString base;
    QString relative;

    QString absolute() const;
    bool operator==(const Target&) const = default;
};

// A failed system call: the absolute path it was about and errno.
struct Failure {
    QString path;
    int code = 0;
    // The call failed after the file's bytes had begun to change (a write, truncate or fsync
    // of an overwrite), so the file may hold neither its old nor its new content.
    bool changedFile = false;

    // The path's last component, ": " and the system's message.
    QString text() const;
    bool operator==(const Failure&) const = default;
};

// An overwrite asked to stop half way (a test crash point).
struct SimulatedCrash {
    bool operator==(const SimulatedCrash&) const = default;
};

using Error = std::variant<Failure, SimulatedCrash>;
using Result = std::expected<void, Error>;

// Called once the first half of an overwrite's bytes is written; a non-zero errno value fails
// the overwrite there as if write(2) had failed with it.
using Halfway = std::function<int()>;

// Replaces the whole content of an existing regular file: write from offset 0, truncate to the
// new length, fsync. A link at the path fails (ELOOP). With `stopHalfway` only the first half
// of the bytes is written, nothing is truncated or synced, and SimulatedCrash is returned.
Result overwrite(const Target& target, const QByteArray& data, bool stopHalfway = false,
                 const Halfway& halfway = {});

// A new file that must not exist yet (EEXIST otherwise, a link included), 644 less the umask,
// written whole and synced, then its folder synced.
Result create(const Target& target, const QByteArray& data);

// A new folder, 755 less the umask; one that already exists counts as made.
Result makeFolder(const Target& target);

// Unlinks a file and syncs its folder.
Result remove(const Target& target);

// Removes those of the folders (relative to `base`) that are empty, deepest first; never fails.
void removeEmptyFolders(const QString& base, const QStringList& folders);

// The whole content of a regular file, or errno. An empty file gives empty bytes.
std::expected<QByteArray, int> read(const Target& target);

}  // namespace FileIO
}  // namespace quorlen
