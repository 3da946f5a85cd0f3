#include "Scan/ScanFileSystem.h"

#include "Store/IndexLog.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace quorlen {

namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A listed name as text, or none when the text does not lead back to the same bytes (a name
// that is not valid in the file-name encoding): such a file could never be found again by its
// text, and two of them could share one, so it is passed over.
std::optional<QString> decodedName(const QString& folder, const char* name)
{
    QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == QByteArrayView(name)) return decoded;
    qCWarning(lcIndex).noquote() << "passing over a name that is not valid text in"
                                 << joined(folder, decoded);
    return std::nullopt;
}

// The plain POSIX calls, with each listed entry read through the open folder.
class PosixFileSystem final : public ScanFileSystem {
public:
    std::expected<std::vector<Entry>, int> listWithStats(const QString& folder) const override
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
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (std::optional<QString> decoded = decodedName(folder, name))
                entries.push_back({std::move(*decoded), FileStat::readAt(fd, name)});
        }
        const int error = errno;
        ::closedir(dir);
        // A listing cut short is not a listing: the names missing from it are not gone.
        if (error != 0) return std::unexpected(error);
        return entries;
    }
};

}  // namespace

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
        if (std::optional<QString> decoded = decodedName(folder, name))
            names.append(std::move(*decoded));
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

std::expected<std::vector<ScanFileSystem::Entry>, int> ScanFileSystem::listWithStats(
    const QString& folder) const
{
    auto names = list(folder);
    if (!names) return std::unexpected(names.error());
    std::vector<Entry> entries;
    entries.reserve(std::size_t(names->size()));
    for (const QString& name : *names) entries.push_back({name, lstat(joined(folder, name))});
    return entries;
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
    // Read straight into the result, sized from fstat with room to see the end in one more
    // read; a file that grew meanwhile grows the buffer.
    qsizetype capacity = 4096;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) capacity = qsizetype(info.st_size) + 1;
    QByteArray bytes(capacity, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return std::unexpected(error);
        }
        if (got == 0) break;
        filled += qsizetype(got);
    }
    ::close(fd);
    bytes.truncate(filled);
    return bytes;
}

const ScanFileSystem& ScanFileSystem::posix()
{
    static const PosixFileSystem system;
    return system;
}

bool ScanFileSystem::meansGone(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace quorlen
