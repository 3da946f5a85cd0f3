#pragma once

#include <QString>

#include <optional>

namespace quorlen {

// How many lines a file a reveal link names has, counted as the landing rule counts them: the
// pieces between line feeds, so a file ending in a line feed has one more. Any program can
// send such a link, so only a regular file no larger than `cap` bytes is read: a FIFO, a
// device, a directory or a huge file gives none at once, as does a file that is not UTF-8.
// Blocks on the disk: run it off the interface thread.
struct RevealLines {
    static std::optional<int> count(const QString& path, qint64 cap);
};

}  // namespace quorlen
