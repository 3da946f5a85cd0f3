#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace quorlen {

// The texts of site configuration files, kept by path and file stat for the life of the
// engine: a file is read again only when its inode, size or modification time changed. Safe
// to share between threads.
class SiteConfigCache {
public:
    // The decoded text of the file at `absolutePath` inside `folder` (both absolute), or none
    // when it cannot be read, is no text, is larger than `maxBytes`, or is not a regular file
    // that lies inside `folder` without passing through a symbolic link to a folder.
    std::optional<QString> text(const QString& folder, const QString& relativePath);

    static constexpr qint64 maxBytes = 4 * 1024 * 1024;

    // Where the file at `relativePath` inside `folder` may be read: every folder between them is
    // a real folder (no link followed), and the file is a regular file there or a link that
    // resolves to a regular file inside `folder`. None for a missing file (the common case, one
    // lstat) and for a path with "." or ".." pieces.
    static std::optional<QString> location(const QString& folder, const QString& relativePath);

private:
    struct Entry {
        quint64 inode = 0;
        qint64 size = 0;
        double mtime = 0;
        std::optional<QString> text;
    };

    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

}  // namespace quorlen
