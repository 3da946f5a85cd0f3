#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

namespace quorlen {

// A symbolic link to a folder found while walking a watched folder, and what the index does
// with it.
struct FolderLink {
    struct State {
        enum class Kind { watched, followed, followedNotGranted, notFollowed };
        Kind kind = Kind::notFollowed;
        QString root;  // `followed` only: the watched folder the target lies in

        static State watched() { return {Kind::watched, {}}; }
        static State followed(QString root) { return {Kind::followed, std::move(root)}; }
        static State followedNotGranted() { return {Kind::followedNotGranted, {}}; }
        static State notFollowed() { return {Kind::notFollowed, {}}; }
        // Listed to follow, or not, but not indexed through this link.
        bool isSkipped() const
        {
            return kind == Kind::followedNotGranted || kind == Kind::notFollowed;
        }
        bool operator==(const State&) const = default;
    };

    QString path;  // inside the watched folder
    QUrl target;   // the real path it leads to
    State state;

    bool operator==(const FolderLink&) const = default;
};

inline size_t qHash(const FolderLink& link, size_t seed = 0) noexcept
{
    return qHashMulti(seed, link.path, link.target, int(link.state.kind), link.state.root);
}

}  // namespace quorlen
