#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// Lasting references to watched folders. There is no sandbox here: a bookmark records the
// folder's path with its file identity (device and inode), so a folder replaced at the same
// path is noticed as stale and given a fresh bookmark.
namespace RootAccess {

struct Resolved {
    QString path;                         // where the bookmark points now
    std::optional<QByteArray> refreshed;  // a new bookmark to store, when the old one was stale
};

struct Failure {
    QString description;  // the system's words for why the bookmark could not be resolved
    bool operator==(const Failure&) const = default;
};

// Bookmark bytes for a folder, or the system's description of why it could not be made.
std::expected<QByteArray, QString> bookmark(const QString& folderPath);
std::expected<Resolved, Failure> resolve(const QByteArray& bookmarkData);

}  // namespace RootAccess
}  // namespace quorlen
