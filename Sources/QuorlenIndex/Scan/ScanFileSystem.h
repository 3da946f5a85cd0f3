#pragma once

#include "Scan/FileStat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <vector>

namespace quorlen {

// The file-system calls a scan makes, each failing with the system's errno. The walk and the
// change batches go through this seam so that a test can make one listing or one lstat fail
// the way a network or FUSE mount sometimes does. Every call is safe on any thread.
class ScanFileSystem {
public:
    virtual ~ScanFileSystem() = default;

    // The names in a folder, without "." and "..", in the order the system gives them.
    virtual std::expected<QStringList, int> list(const QString& folder) const;
    // lstat: a symbolic link is described as itself.
    virtual std::expected<FileStat, int> lstat(const QString& path) const;
    // One name of a folder with what lstat says of it (or lstat's errno).
    struct Entry {
        QString name;
        std::expected<FileStat, int> stat;
    };
    // The names in a folder, in the order the system gives them, each with its lstat. The
    // plain calls read each entry relative to the open folder, sparing the lookup of every
    // folder above it; by default this is list() and then lstat() of each path, so a test's
    // failures apply here too.
    virtual std::expected<std::vector<Entry>, int> listWithStats(const QString& folder) const;
    // The same where only each entry's kind is needed now: an entry may come with its kind
    // alone and a size of -1, to be described when it is read (`readDescribed`). The plain
    // calls take the kinds the listing gives; by default this is listWithStats().
    virtual std::expected<std::vector<Entry>, int> listWithKinds(const QString& folder) const;
    // Whether the path, following links, is a folder.
    virtual bool isFolder(const QString& path) const;
    // The whole content of a file.
    virtual std::expected<QByteArray, int> read(const QString& path) const;
    // The same for a file a stat just gave `expectedSize` for, which the plain calls use to
    // read most files in one call.
    virtual std::expected<QByteArray, int> read(const QString& path, qint64 expectedSize) const;
    // The whole content of a file with what lstat says of it: the plain calls describe the file
    // they opened; by default this is lstat() and then read(), so a test's failures apply here
    // too.
    struct Described {
        QByteArray bytes;
        FileStat stat;
    };
    virtual std::expected<Described, int> readDescribed(const QString& path) const;

    // The plain POSIX calls.
    static const ScanFileSystem& posix();

    // Whether a failure says the path is gone (ENOENT, ENOTDIR). Every other failure (EIO,
    // EMFILE, ENFILE, ENOMEM, EINTR, EAGAIN, a mount that hiccuped) may pass, and must not
    // make a scan forget what it stored.
    static bool meansGone(int error);
};

}  // namespace quorlen
