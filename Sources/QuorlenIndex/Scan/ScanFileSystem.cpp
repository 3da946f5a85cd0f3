/*
 * Serves a scan's listings, stats and reads, handing each failure on as an errno. In the base
 * class the combined calls are built from the virtual list(), lstat() and read(), so an override
 * of one of those shows in them too. PosixFileSystem replaces the combined calls with ones that
 * work through an open folder or file. A HeldFolder carries one descriptor from read to read:
 * hold() names the folder, the first descriptor() opens it, and the next hold() or the destructor
 * closes it.
 */
#include "Scan/ScanFileSystem.h"

#include "PosixFiles.h"
#include "Scan/JoinedPath.h"
#include "Store/IndexLog.h"

#include <QFile>

#include <unistd.h>

namespace quorlen {

namespace {

// Names that are not valid in the file-name encoding are passed over by the listing: such a
// file could never be found again by its text, and two of them could share one.
void logUndecodable(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        qCWarning(lcIndex).noquote()
            << "passing over a name that is not valid text in" << joinedPath(folder, name);
}

// The plain POSIX calls, with each listed entry read through the open folder.
class PosixFileSystem final : public ScanFileSystem {
public:
    std::expected<std::vector<Entry>, int> listWithStats(const QString& folder) const override
    {
        return listed(folder, PosixFiles::listWithStats);
    }

    std::expected<std::vector<Entry>, int> listWithKinds(const QString& folder) const override
    {
        return listed(folder, PosixFiles::listWithKinds);
    }

    std::expected<Described, int> readDescribed(const QString& path) const override
    {
        return described(PosixFiles::readDescribed(path));
    }

    std::expected<Described, int> readDescribed(HeldFolder& folder, QStringView name) const override
    {
        // A folder that does not open is left to the path's own open, whose errno says what
        // became of the file.
        const auto descriptor = folder.descriptor();
        if (!descriptor) return readDescribed(joinedPath(folder.path(), name));
        return described(PosixFiles::readDescribedAt(*descriptor, name));
    }

private:
    static std::expected<Described, int> described(std::expected<PosixFiles::Described, int> read)
    {
        if (!read) return std::unexpected(read.error());
        auto stat = FileStat::from(read->stat);
        // The bytes are dropped when the stat cannot be had, so a caller never gets content
        // without its description.
        if (!stat) return std::unexpected(stat.error());
        return Described{std::move(read->bytes), *stat};
    }

    // A listing of the plain calls, each entry's stat in the scan's terms.
    template <class List>
    static std::expected<std::vector<Entry>, int> listed(const QString& folder, List list)
    {
        QStringList undecodable;
        auto entries = list(folder, &undecodable);
        // Logged before the error is looked at, so names passed over are told of even when the
        // listing then fails.
        logUndecodable(folder, undecodable);
        if (!entries) return std::unexpected(entries.error());
        std::vector<Entry> out;
        out.reserve(entries->size());
        // An entry whose stat failed stays in the list with its errno, so the caller can tell a
        // name it could not describe from one that is not there.
        for (PosixFiles::Entry& entry : *entries)
            out.push_back({std::move(entry.name), FileStat::from(entry.stat)});
        return out;
    }
};

}  // namespace

std::expected<QStringList, int> ScanFileSystem::list(const QString& folder) const
{
    QStringList undecodable;
    auto names = PosixFiles::list(folder, &undecodable);
    logUndecodable(folder, undecodable);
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
    for (const QString& name : *names) entries.push_back({name, lstat(joinedPath(folder, name))});
    return entries;
}

std::expected<std::vector<ScanFileSystem::Entry>, int> ScanFileSystem::listWithKinds(
    const QString& folder) const
{
    return listWithStats(folder);
}

std::expected<ScanFileSystem::Described, int> ScanFileSystem::readDescribed(
    const QString& path) const
{
    // The stat comes first, so a file that changes between the two calls pairs newer bytes with an
    // older stat, not old bytes with a new one.
    auto stat = lstat(path);
    if (!stat) return std::unexpected(stat.error());
    auto bytes = read(path, stat->size);
    if (!bytes) return std::unexpected(bytes.error());
    return Described{std::move(*bytes), *stat};
}

std::expected<ScanFileSystem::Described, int> ScanFileSystem::readDescribed(HeldFolder& folder,
                                                                            QStringView name) const
{
    return readDescribed(joinedPath(folder.path(), name));
}

ScanFileSystem::HeldFolder::~HeldFolder()
{
    close();
}

void ScanFileSystem::HeldFolder::hold(QStringView key, QString path)
{
    // Without this, descriptor() would go on answering with the former folder's descriptor, and
    // files would be read from the wrong folder.
    close();
    m_key = key.toString();
    m_path = std::move(path);
    m_held = true;
}

std::expected<int, int> ScanFileSystem::HeldFolder::descriptor()
{
    // The outer optional says whether opening was tried, the inner value how it went. A failure is
    // kept as well, so a folder that does not open is tried once per hold() and not again for each
    // file. The descriptor stays owned here; callers must not close it.
    if (!m_descriptor) m_descriptor = PosixFiles::openFolder(m_path);
    return *m_descriptor;
}

void ScanFileSystem::HeldFolder::close()
{
    // A failed open leaves an errno and nothing to close. The reset keeps a second close() from
    // closing a number the system may have given out again since.
    if (m_descriptor && *m_descriptor) ::close(**m_descriptor);
    m_descriptor.reset();
    m_held = false;
}

bool ScanFileSystem::isFolder(const QString& path) const
{
    return PosixFiles::isFolder(path);
}

std::expected<QByteArray, int> ScanFileSystem::read(const QString& path) const
{
    return PosixFiles::read(path);
}

std::expected<QByteArray, int> ScanFileSystem::read(const QString& path, qint64 expectedSize) const
{
    return PosixFiles::read(path, expectedSize);
}

const ScanFileSystem& ScanFileSystem::posix()
{
    // Made once, on first use, and without state of its own, so all threads can share it.
    static const PosixFileSystem system;
    return system;
}

bool ScanFileSystem::meansGone(int error)
{
    return PosixFiles::meansGone(error);
}

}  // namespace quorlen
