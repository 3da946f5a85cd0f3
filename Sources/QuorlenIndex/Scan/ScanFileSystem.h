#pragma once

#include "Scan/FileStat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <optional>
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

    // Files read one after another, most of them in the folder of the one before. The plain
    // calls hold that folder open and open each file by its name in it, sparing the lookup of
    // every folder above it on every file. Used on one thread at a time, and only for reads
    // close together: a folder moved meanwhile is still the one read.
    class HeldFolder {
    public:
        HeldFolder() = default;
        ~HeldFolder();
        HeldFolder(const HeldFolder&) = delete;
        HeldFolder& operator=(const HeldFolder&) = delete;

        // Whether it holds the folder the caller calls `key`.
        bool holds(QStringView key) const { return m_held && m_key == key; }
        // Holds the folder at the absolute `path`, which the caller calls `key`, instead of the
        // one before; it is opened when a file in it is first read.
        void hold(QStringView key, QString path);
        const QString& path() const { return m_path; }
        // The open folder's descriptor, or the errno of opening it.
        std::expected<int, int> descriptor();

    private:
        void close();

        QString m_key;
        QString m_path;
        bool m_held = false;
        std::optional<std::expected<int, int>> m_descriptor;
    };
    // readDescribed() for the file `name` in the held folder; by default of the joined path, so
    // a test's failures apply here too.
    virtual std::expected<Described, int> readDescribed(HeldFolder& folder, QStringView name) const;

    // The plain POSIX calls.
    static const ScanFileSystem& posix();

    // Whether a failure says the path is gone (ENOENT, ENOTDIR). Every other failure (EIO,
    // EMFILE, ENFILE, ENOMEM, EINTR, EAGAIN, a mount that hiccuped) may pass, and must not
    // make a scan forget what it stored.
    static bool meansGone(int error);
};

}  // namespace quorlen
