/*
 * Carries out single file operations through `ConfinedFiles`, passing base and relative path
 * separately, and turns error codes into `Failure` values. A failure's `changedFile` tells the
 * caller whether the disk may already differ: it stays false while opening, creating or removing
 * fails, and is true once content writing has begun. Both writing functions sync before they
 * report success.
 */
#include "FileIO.h"

#include "ConfinedFiles.h"

#include <cerrno>
#include <cstring>

#include <algorithm>

namespace quorlen::FileIO {

namespace {

Failure failure(const Target& target, int code, bool changedFile = false)
{
    return Failure{target.absolute(), code, changedFile};
}

}  // namespace

QString Target::absolute() const
{
    if (relative.isEmpty()) return base;
    // Adds a slash only where the base lacks one: "/" and "a" give "/a", "/x" and "a" give "/x/a".
    return base.endsWith(QLatin1Char('/')) ? base + relative : base + QLatin1Char('/') + relative;
}

QString Failure::text() const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    return name + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

Result overwrite(const Target& target, const QByteArray& data, bool stopHalfway,
                 const Halfway& halfway)
{
    auto opened = ConfinedFiles::openForWriting(target.base, target.relative);
    if (!opened) return std::unexpected(failure(target, opened.error()));
    const int fd = *opened;
    // Every return after the open goes through this, so the descriptor is closed exactly once on
    // success and failure alike.
    const auto finish = [fd](Result result) {
        ConfinedFiles::close(fd);
        return result;
    };
    // Rounds down, so 5 bytes are written as 2 and then 3; empty data gives two empty parts.
    const qsizetype half = data.size() / 2;
    if (stopHalfway || halfway) {
        if (auto written = ConfinedFiles::writeAll(fd, QByteArrayView(data).first(half)); !written)
            return finish(std::unexpected(failure(target, written.error(), true)));
        if (stopHalfway) return finish(std::unexpected(SimulatedCrash{}));
        // `halfway` is certain to be set here: this branch needs one of the two conditions, and
        // `stopHalfway` has just returned. A nonzero result is taken as an error code and leaves
        // the file half written.
        if (const int code = halfway(); code != 0)
            return finish(std::unexpected(failure(target, code, true)));
        if (auto written = ConfinedFiles::writeAll(fd, QByteArrayView(data).sliced(half)); !written)
            return finish(std::unexpected(failure(target, written.error(), true)));
    } else if (auto written = ConfinedFiles::writeAll(fd, data); !written) {
        return finish(std::unexpected(failure(target, written.error(), true)));
    }
    // Comes after the writing, to cut off what remains of a longer old text: 10 bytes overwritten
    // with 6 would otherwise keep their last 4.
    if (auto cut = ConfinedFiles::truncate(fd, data.size()); !cut)
        return finish(std::unexpected(failure(target, cut.error(), true)));
    if (auto synced = ConfinedFiles::sync(fd); !synced)
        return finish(std::unexpected(failure(target, synced.error(), true)));
    return finish({});
}

Result create(const Target& target, const QByteArray& data)
{
    auto opened = ConfinedFiles::createExclusive(target.base, target.relative, 0644);
    if (!opened) return std::unexpected(failure(target, opened.error()));
    const int fd = *opened;
    auto written = ConfinedFiles::writeAll(fd, data);
    // Runs only after a full write, so the first error is the one kept; the descriptor is then
    // closed before either outcome is examined.
    if (written) written = ConfinedFiles::sync(fd);
    ConfinedFiles::close(fd);
    if (!written) return std::unexpected(failure(target, written.error(), true));
    // The new name itself must survive a power loss before the journal calls it written.
    if (auto synced = ConfinedFiles::syncParent(target.base, target.relative); !synced)
        return std::unexpected(failure(target, synced.error(), true));
    return {};
}

Result makeFolder(const Target& target)
{
    auto made = ConfinedFiles::makeFolder(target.base, target.relative, 0755);
    // A name that already exists counts as success, so repeating the call does no harm.
    if (!made && made.error() != EEXIST) return std::unexpected(failure(target, made.error()));
    return {};
}

Result remove(const Target& target)
{
    if (auto removed = ConfinedFiles::removeFile(target.base, target.relative); !removed)
        return std::unexpected(failure(target, removed.error()));
    return {};
}

void removeEmptyFolders(const QString& base, const QStringList& folders)
{
    QStringList ordered = folders;
    // A folder's path is longer than its parent's, so sorting by falling length puts "a/b" before
    // "a" and lets the parent become empty first. Results are dropped: a folder that can't be
    // removed doesn't stop the others.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : ordered) (void)ConfinedFiles::removeFolder(base, folder);
}

std::expected<QByteArray, int> read(const Target& target)
{
    return ConfinedFiles::read(target.base, target.relative);
}

}  // namespace quorlen::FileIO
