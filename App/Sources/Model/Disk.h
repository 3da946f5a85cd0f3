#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorlen {

// The file reads, folder listings, stats and writes the interface makes itself (its edits of
// watched files go through the engine's writer). Each access is told to the observer, with its
// kind and path, just before it is made: a test sets one to see which thread makes each, and
// that none is made on the interface thread.
class Disk final {
public:
    enum class Access { read, list, stat, write };
    // Called on whichever thread makes the access, so it must be safe to call from any.
    using Observer = std::function<void(Access access, const QString& path)>;

    Disk() = delete;

    // The file's bytes; none when it cannot be opened or read.
    static std::optional<QByteArray> read(const QString& path);
    // The file's text as UTF-8; none when it cannot be read or is not valid UTF-8.
    static std::optional<QString> readText(const QString& path);
    // The names of the folder's files, hidden ones too, by name.
    static QStringList fileNames(const QString& folder);
    // Whether a plain file (or a link to one) is there.
    static bool isFile(const QString& path);
    // Whether anything (a file, a folder, a link to either) is there.
    static bool exists(const QString& path);
    // Tells the observer of a write the caller makes itself, at the path.
    static void writing(const QString& path);

    // Sets the observer; an empty one stops observing.
    static void observe(Observer observer);

private:
    static void told(Access access, const QString& path);
};

}  // namespace quorlen
