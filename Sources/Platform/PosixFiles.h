#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <expected>
#include <vector>

namespace quorlen {

// The POSIX file calls a folder walk makes, each failing with the system's errno. Every call is
// safe on any thread.
namespace PosixFiles {

// What lstat says of one path: a symbolic link is described as itself.
struct Stat {
    enum class Kind { file, directory, symlink, other };
    Kind kind = Kind::other;
    quint64 inode = 0;
    qint32 device = 0;
    qint64 seconds = 0;      // the change time since 1970 UTC, whole seconds
    qint64 nanoseconds = 0;  // and the rest
    qint64 size = 0;         // -1 when a listing gave only the kind (see listWithKinds)
};

std::expected<Stat, int> lstat(const QString& path);
// The same for an entry of an open folder (a descriptor from open or dirfd), by its name.
std::expected<Stat, int> lstatAt(int folder, const char* name);

// The names in a folder, without "." and "..", in the order the system gives them. A listing
// cut short fails: the names missing from it are not gone. A name whose text does not lead back
// to the same bytes (not valid in the file-name encoding) could never be found again by its
// text, and two of them could share one: it is left out, and its lossy text is added to
// `undecodable` when given.
std::expected<QStringList, int> list(const QString& folder, QStringList* undecodable = nullptr);
// The same, each name with its lstat, read relative to the open folder.
struct Entry {
    QString name;
    std::expected<Stat, int> stat;
};
std::expected<std::vector<Entry>, int> listWithStats(const QString& folder,
                                                     QStringList* undecodable = nullptr);
// The same with only each entry's kind, as the listing gives it (the rest left at zero and the
// size at -1), sparing a call on every name; an entry the listing gives no kind for is read
// with lstat as above.
std::expected<std::vector<Entry>, int> listWithKinds(const QString& folder,
                                                     QStringList* undecodable = nullptr);
// Whether the path, following links, is a folder.
bool isFolder(const QString& path);
// The whole content of a regular file; anything else (a FIFO, a device) fails with EINVAL
// instead of blocking the reader.
std::expected<QByteArray, int> read(const QString& path);
// The same for a file a stat just gave `expectedSize` for: when one read stops short at exactly
// that size, the file is taken as read whole without asking the system what it is (an open that
// does not block, and a read bounded by the size, cannot hang on a FIFO or run on in a device).
// Any other outcome is read on as `read` does, after the same check.
std::expected<QByteArray, int> read(const QString& path, qint64 expectedSize);
// The same as `read(path)`, with the opened file's stat: what was read is described, not
// what the path named a moment before.
struct Described {
    QByteArray bytes;
    Stat stat;
};
std::expected<Described, int> readDescribed(const QString& path);
// The same for a file of an open folder (a descriptor from openFolder), by its name.
std::expected<Described, int> readDescribedAt(int folder, QStringView name);
// A descriptor for the folder at `path` that serves only to open what is in it by name (the
// caller closes it), or the errno of opening it.
std::expected<int, int> openFolder(const QString& path);
// The canonical location (links, "." and ".." resolved); none when realpath fails.
std::expected<QString, int> realPath(const QString& path);
// Whether a failure says the path is gone (ENOENT, ENOTDIR).
bool meansGone(int error);

}  // namespace PosixFiles
}  // namespace quorlen
