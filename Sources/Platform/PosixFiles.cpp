#include "PosixFiles.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The name as text, or none when the text does not encode back to the same bytes. A name of
// ASCII alone (nearly every name) always does: it is decoded once, with no encoding back.
std::optional<QString> exactName(const char* name, QStringList* undecodable)
{
    const QByteArrayView bytes(name);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == bytes) return decoded;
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

namespace {

// The kind a listing gives an entry, when it gives one.
std::optional<Stat::Kind> listedKind(unsigned char type)
{
    switch (type) {
        case DT_REG:
            return Stat::Kind::file;
        case DT_DIR:
            return Stat::Kind::directory;
        case DT_LNK:
            return Stat::Kind::symlink;
        case DT_UNKNOWN:
            return std::nullopt;
        default:
            return Stat::Kind::other;
    }
}

std::expected<std::vector<Entry>, int> listEntries(const QString& folder, QStringList* undecodable,
                                                   bool kindsOnly)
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
        std::optional<QString> text = exactName(name, undecodable);
        if (!text) continue;
        const std::optional<Stat::Kind> kind = kindsOnly ? listedKind(entry->d_type) : std::nullopt;
        if (kind) {
            Stat stat;
            stat.kind = *kind;
            stat.size = -1;
            entries.push_back({std::move(*text), stat});
        } else {
            entries.push_back({std::move(*text), lstatAt(fd, name)});
        }
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return std::unexpected(error);
    return entries;
}

}  // namespace

std::expected<std::vector<Entry>, int> listWithStats(const QString& folder,
                                                     QStringList* undecodable)
{
    return listEntries(folder, undecodable, false);
}

std::expected<std::vector<Entry>, int> listWithKinds(const QString& folder,
                                                     QStringList* undecodable)
{
    return listEntries(folder, undecodable, true);
}

bool isFolder(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// The open file's stat when it is a regular one, or the errno of asking (EINVAL for anything
// else).
std::expected<struct stat, int> regularStat(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::unexpected(errno);
    if (!S_ISREG(info.st_mode)) return std::unexpected(EINVAL);
    return info;
}

// The same, its size alone.
std::expected<qint64, int> regularSize(int fd)
{
    auto info = regularStat(fd);
    if (!info) return std::unexpected(info.error());
    return qint64(info->st_size);
}

// One read into the room after `filled`, retried when a signal cuts it short.
ssize_t readInto(int fd, QByteArray& bytes, qsizetype filled)
{
    while (true) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Reads the rest of a regular file on from `filled`, growing the buffer as it fills. A read
// that stops short at exactly `size` has met the end: asking again only to be told so would
// cost a system call a file. A file that grew meanwhile fills the room, and is read on to its
// end.
std::expected<QByteArray, int> readRest(int fd, QByteArray bytes, qsizetype filled, qint64 size)
{
    while (true) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const qsizetype wanted = bytes.size() - filled;
        const ssize_t got = readInto(fd, bytes, filled);
        if (got < 0) return std::unexpected(errno);
        if (got == 0) break;
        filled += qsizetype(got);
        if (qsizetype(got) < wanted && filled == size && size > 0) break;
    }
    bytes.truncate(filled);
    return bytes;
}

// Opening without blocking: a FIFO put in place of a file between the walk's look and this read
// would otherwise wait for a writer forever.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

int openToRead(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), kReadFlags);
}

// The buffer for a file of `size` bytes, with room to see its end in the same read.
QByteArray roomFor(qint64 size)
{
    return QByteArray(size > 0 ? qsizetype(size) + 1 : 4096, Qt::Uninitialized);
}

}  // namespace

std::expected<QByteArray, int> read(const QString& path)
{
    auto described = readDescribed(path);
    if (!described) return std::unexpected(described.error());
    return std::move(described->bytes);
}

namespace {

// Reads and describes the file opened as `fd`, and closes it.
std::expected<Described, int> describedOf(int fd)
{
    if (fd < 0) return std::unexpected(errno);
    // What was opened is checked before anything is read.
    const auto info = regularStat(fd);
    auto bytes = info ? readRest(fd, roomFor(info->st_size), 0, info->st_size)
                      : std::expected<QByteArray, int>(std::unexpected(info.error()));
    ::close(fd);
    if (!bytes) return std::unexpected(bytes.error());
    return Described{std::move(*bytes), fromStat(*info)};
}

}  // namespace

std::expected<Described, int> readDescribed(const QString& path)
{
    return describedOf(openToRead(path));
}

std::expected<Described, int> readDescribedAt(int folder, QStringView name)
{
    // Most names are short and ASCII: their bytes are the text's own, with no buffer made.
    char ascii[256];
    if (name.size() < qsizetype(sizeof ascii) &&
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        std::transform(name.begin(), name.end(), ascii, [](QChar c) { return char(c.unicode()); });
        ascii[name.size()] = '\0';
        return describedOf(::openat(folder, ascii, kReadFlags));
    }
    return describedOf(
        ::openat(folder, QFile::encodeName(name.toString()).constData(), kReadFlags));
}

std::expected<int, int> openFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    return fd;
}

std::expected<QByteArray, int> read(const QString& path, qint64 expectedSize)
{
    if (expectedSize < 0) return read(path);
    const int fd = openToRead(path);
    if (fd < 0) return std::unexpected(errno);
    QByteArray bytes = roomFor(expectedSize);
    const ssize_t got = readInto(fd, bytes, 0);
    if (got < 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(error);
    }
    std::expected<QByteArray, int> out;
    if (got == expectedSize) {
        bytes.truncate(qsizetype(got));
        out = std::move(bytes);
    } else if (auto size = regularSize(fd)) {
        out = readRest(fd, std::move(bytes), qsizetype(got), *size);
    } else {
        out = std::unexpected(size.error());
    }
    ::close(fd);
    return out;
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
