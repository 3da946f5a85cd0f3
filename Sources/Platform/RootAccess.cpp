/*
 * Turns a folder into bytes that can be stored and later turned back into its path. `bookmark`
 * writes three lines: a format mark, "device:inode" and the canonical path. `resolve` parses them
 * strictly, looks at what is at that path now and compares the two identities, calling `bookmark`
 * again when they differ.
 */
#include "RootAccess.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace quorlen::RootAccess {

namespace {

const QByteArray kMagic = QByteArrayLiteral("quorlen-bookmark-1");

// An inode number is unique only within its device, so the two are compared as a pair.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::expected<Identity, QString> identityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(info.st_mode)) return std::unexpected(QStringLiteral("Not a directory"));
    return Identity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

// Resolves symbolic links when the path exists. Otherwise it only tidies the text, and the
// `identityOf` call that follows in `bookmark` reports the system's error.
QString canonical(const QString& path)
{
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) != nullptr) {
        return QFile::decodeName(resolved);
    }
    return QDir::cleanPath(path);
}

}  // namespace

std::expected<QByteArray, QString> bookmark(const QString& folderPath)
{
    if (!QDir::isAbsolutePath(folderPath)) {
        return std::unexpected(
            QStringLiteral("Couldn't make a bookmark: the path isn't absolute."));
    }
    const QString path = canonical(folderPath);
    const auto identity = identityOf(path);
    if (!identity) {
        return std::unexpected(
            QStringLiteral("Couldn't make a bookmark: %1").arg(identity.error()));
    }
    QByteArray out = kMagic;
    out += '\n' + QByteArray::number(identity->device) + ':' + QByteArray::number(identity->inode);
    out += '\n' + path.toUtf8();
    return out;
}

std::expected<Resolved, Failure> resolve(const QByteArray& bookmarkData)
{
    const QList<QByteArray> parts = bookmarkData.split('\n');
    if (parts.size() != 3 || parts[0] != kMagic) {
        return std::unexpected(
            Failure{QStringLiteral("The bookmark data isn't in the correct format.")});
    }
    // `value` gives an empty array for a missing part, which then fails to parse, so "2049" alone
    // is rejected without an out-of-range access. The size check below also turns away "1:2:3".
    const QList<QByteArray> id = parts[1].split(':');
    bool deviceOk = false;
    bool inodeOk = false;
    const Identity stored{id.value(0).toULongLong(&deviceOk), id.value(1).toULongLong(&inodeOk)};
    const QString path = QString::fromUtf8(parts[2]);
    if (id.size() != 2 || !deviceOk || !inodeOk || !QDir::isAbsolutePath(path)) {
        return std::unexpected(
            Failure{QStringLiteral("The bookmark data isn't in the correct format.")});
    }
    const auto now = identityOf(path);
    if (!now) {
        return std::unexpected(Failure{
            QStringLiteral("The folder “%1” couldn't be found: %2").arg(path, now.error())});
    }
    Resolved resolved{path, std::nullopt};
    // Stored as 2049:131 and now 2049:977, the folder was replaced. The last test catches a path
    // that has come to lead through a symbolic link.
    const bool stale =
        now->device != stored.device || now->inode != stored.inode || canonical(path) != path;
    if (stale) {
        // A stale bookmark that cannot be refreshed still resolves; it is tried again next time.
        if (auto fresh = bookmark(path)) resolved.refreshed = *fresh;
    }
    return resolved;
}

}  // namespace quorlen::RootAccess
