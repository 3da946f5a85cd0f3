/*
 * Keeps a folder open by descriptor and makes, lists, dates, copies and removes entries relative
 * to it, so a path renamed or replaced later cannot redirect the work. The static functions open
 * the descriptor and hand it to a PrivateFolder, which closes it when destroyed. Copying and
 * removal recurse through helpers that take folder descriptors and return an errno, with 0 for
 * success. The public methods turn that number into a sentence for the user.
 */
#include "PrivateFolder.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Takes the error as a number because later calls may overwrite errno: failure(u"list /tmp/x"_s,
// EACCES) gives "Couldn't list /tmp/x: Permission denied".
QString failure(const QString& what, int error)
{
    return u"Couldn't "_s + what + u": "_s + QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    // Copies are barred since two owners of one number would close it twice, the second time
    // perhaps hitting an unrelated file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// A slash, "." or ".." would let the *at calls reach outside the folder or name the folder itself.
bool validName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/');
}

// Loops because write may take only part: of 70000 bytes, if 65536 are taken, `at` moves on and
// 4464 are left. Empty input makes no call and succeeds.
std::expected<void, int> writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        at += n;
        left -= n;
    }
    return {};
}

// Everything inside the open folder `fd` removed, never following a link.
int emptyFolder(int fd);

// Returns 0 or an errno. A link fails the folder test, as its own stat is read, and is unlinked
// like a file.
int removeAt(int folder, const char* name)
{
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISDIR(st.st_mode)) {
        // O_NOFOLLOW makes this fail if a link has replaced the folder since the stat above, so
        // the recursion cannot wander elsewhere.
        const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) return errno;
        // emptyFolder closes `inner` on success and failure alike, so it must not be closed here.
        // The folder has to be empty before AT_REMOVEDIR can take it.
        const int error = emptyFolder(inner);
        if (error != 0) return error;
        if (::unlinkat(folder, name, AT_REMOVEDIR) != 0) return errno;
        return 0;
    }
    if (::unlinkat(folder, name, 0) != 0) return errno;
    return 0;
}

// Takes over `fd` and closes it.
int emptyFolder(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // Names are gathered before anything is removed, because whether readdir still reports entries
    // changed during a listing is unspecified.
    std::vector<QByteArray> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    const int listing = errno;
    // One failure does not stop the rest from being removed; the first error met, a listing error
    // included, is what the caller gets.
    int error = listing;
    for (const QByteArray& name : names)
        if (const int e = removeAt(::dirfd(dir), name.constData()); e != 0 && error == 0) error = e;
    ::closedir(dir);
    return error;
}

int copyFile(int from, int folder, const char* name)
{
    // O_EXCL refuses an existing entry with EEXIST, even a dangling link. The copy gets 0600
    // whatever the source's mode was.
    const int to =
        ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) return errno;
    Descriptor out(to);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            // The value is taken before `out` is destroyed, so closing it cannot change the errno
            // returned.
            return errno;
        }
        if (const auto written = writeAll(to, QByteArrayView(buffer, n)); !written)
            return written.error();
    }
}

// Copies the entry `name` of the open source folder (or, with `sourceFolder` AT_FDCWD, the path
// `name`) into `folder` as `as`; the source is read without following links, except at the top.
int copyEntry(int sourceFolder, const char* name, bool top, int folder, const char* as)
{
    struct stat st {};
    // At the top a link is followed, so copying a link to a folder copies that folder; further
    // down, the link itself is described.
    if (::fstatat(sourceFolder, name, &st, top ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(static_cast<qsizetype>(st.st_size) + 1, '\0');
        const ssize_t n =
            ::readlinkat(sourceFolder, name, target.data(), static_cast<size_t>(target.size()));
        if (n < 0) return errno;
        target.truncate(n);
        // The link's text is copied unchanged, so a relative link now resolves from its new place.
        if (::symlinkat(target.constData(), folder, as) != 0) return errno;
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        const int from =
            ::openat(sourceFolder, name, O_RDONLY | O_CLOEXEC | (top ? 0 : O_NOFOLLOW));
        if (from < 0) return errno;
        Descriptor in(from);
        return copyFile(from, folder, as);
    }
    if (!S_ISDIR(st.st_mode)) return 0;  // FIFOs, devices and sockets are not copied

    const int source =
        ::openat(sourceFolder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (top ? 0 : O_NOFOLLOW));
    if (source < 0) return errno;
    Descriptor sourceDir(source);
    if (::mkdirat(folder, as, 0700) != 0) return errno;
    // The new folder is held by descriptor, so its contents land in it even if the name is
    // replaced during the copy.
    const int made = ::openat(folder, as, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made < 0) return errno;
    Descriptor target(made);
    DIR* dir = ::fdopendir(::dup(source));
    if (!dir) return errno;
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray n(entry->d_name);
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
    // The listing is closed by now, so each level of the recursion holds just two descriptors,
    // `source` and `made`.
    for (const QByteArray& n : names)
        if (const int e = copyEntry(source, n.constData(), false, made, n.constData()); e != 0)
            return e;
    return 0;
}

}  // namespace

std::expected<PrivateFolder, QString> PrivateFolder::own(const QString& path, quint32 owner)
{
    const QByteArray encoded = QFile::encodeName(path);
    // EEXIST is accepted here because the checks below decide whether the folder already there
    // will do.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(failure(u"make the folder "_s + path, errno));
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A link at the path can show up as either error, depending on which of O_NOFOLLOW and
        // O_DIRECTORY the system applies first.
        if (error == ELOOP || error == ENOTDIR)
            return std::unexpected(path + u" is not a folder of its own"_s);
        return std::unexpected(failure(u"open the folder "_s + path, error));
    }
    // Owns `fd` from here on, so each early return below closes it.
    PrivateFolder folder(fd, path);
    struct stat st {};
    // Owner and mode are read from the open descriptor, not the path, so they describe the very
    // folder that is returned.
    if (::fstat(fd, &st) != 0) return std::unexpected(failure(u"read the folder "_s + path, errno));
    if (st.st_uid != owner) return std::unexpected(path + u" belongs to another user"_s);
    // Tests the group and other bits: 0755 & 077 is 055, so it is tightened, while 0700 gives 0
    // and is left alone.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        return std::unexpected(failure(u"make the folder "_s + path + u" private"_s, errno));
    return folder;
}

// Unlike `own`, makes nothing and takes the folder's owner and mode as they are.
std::expected<PrivateFolder, QString> PrivateFolder::existing(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::unexpected(failure(u"open the folder "_s + path, errno));
    return PrivateFolder(fd, path);
}

// The source is left with -1, which its destructor skips, so the descriptor has one owner.
PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    // Without this test, moving an object onto itself would close the descriptor it is about to
    // keep.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

PrivateFolder::~PrivateFolder()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::expected<std::vector<PrivateFolder::Entry>, QString> PrivateFolder::entries() const
{
    // closedir closes the descriptor it was given, so a duplicate is handed over and m_fd stays
    // open. The two share one reading position, hence the rewind: a second listing would otherwise
    // start at the end.
    const int fd = ::dup(m_fd);
    if (fd < 0) return std::unexpected(failure(u"list "_s + m_path, errno));
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(failure(u"list "_s + m_path, error));
    }
    ::rewinddir(dir);
    std::vector<Entry> out;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        Entry e{QFile::decodeName(name), std::nullopt};
        struct stat st {};
        // An entry that vanishes before this call is still listed, with `modified` empty.
        // Otherwise seconds and nanoseconds become milliseconds: 5 s and 250000000 ns give 5250.
        if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            e.modified = QDateTime::fromMSecsSinceEpoch(
                qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
        out.push_back(std::move(e));
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // a failed fstatat must not leave its error behind.
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return std::unexpected(failure(u"list "_s + m_path, error));
    return out;
}

std::expected<void, QString> PrivateFolder::create(const QString& name, QByteArrayView bytes) const
{
    if (!validName(name))
        return std::unexpected(u"Couldn't write "_s + name + u": not a file name"_s);
    const QByteArray encoded = QFile::encodeName(name);
    const int fd = ::openat(m_fd, encoded.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(failure(u"write "_s + name, errno));
    Descriptor file(fd);
    // Only a file made by this call can be unlinked here, since an existing name has already
    // failed at the exclusive open.
    if (const auto written = writeAll(fd, bytes); !written) {
        ::unlinkat(m_fd, encoded.constData(), 0);
        return std::unexpected(failure(u"write "_s + name, written.error()));
    }
    return {};
}

std::expected<void, QString> PrivateFolder::copyIn(const QString& name, const QString& source) const
{
    if (!validName(name))
        return std::unexpected(u"Couldn't copy "_s + name + u": not a file name"_s);
    const QByteArray encoded = QFile::encodeName(name);
    const int error =
        copyEntry(AT_FDCWD, QFile::encodeName(source).constData(), true, m_fd, encoded.constData());
    if (error == 0) return {};
    if (error != EEXIST) removeAt(m_fd, encoded.constData());
    return std::unexpected(failure(u"copy "_s + source, error));
}

std::expected<void, QString> PrivateFolder::setModified(const QString& name,
                                                        const QDateTime& at) const
{
    const qint64 ms = at.toMSecsSinceEpoch();
    // UTIME_OMIT leaves the access time alone. The second pair is the new modification time: 1500
    // ms becomes 1 s and 500000000 ns.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ms / 1000, (ms % 1000) * 1000000}};
    if (::utimensat(m_fd, QFile::encodeName(name).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(failure(u"date "_s + name, errno));
    return {};
}

std::expected<void, QString> PrivateFolder::remove(const QString& name) const
{
    if (!validName(name))
        return std::unexpected(u"Couldn't remove "_s + name + u": not a file name"_s);
    if (const int error = removeAt(m_fd, QFile::encodeName(name).constData()); error != 0)
        return std::unexpected(failure(u"remove "_s + name, error));
    return {};
}

}  // namespace quorlen
