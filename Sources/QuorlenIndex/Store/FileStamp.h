#pragma once

#include <QByteArray>

#include <optional>

namespace quorlen {

// The columns of a stored file that tell whether it must be read again: what a walk needs of
// every stored file, without the JSON columns of the whole record.
struct FileStamp {
    qint64 inode = 0;
    double mtime = 0;
    qint64 size = 0;
    std::optional<QByteArray> hash;
    bool evicted = false;

    bool operator==(const FileStamp&) const = default;
};

}  // namespace quorlen
