#pragma once

#include "Snapshot/FolderLink.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// One watched folder as the interface shows it.
struct RootInfo {
    QString id;
    QUrl url;
    QStringList configProblems;
    bool hasConfig = false;
    qint64 evictedFiles = 0;
    qint64 skippedSymlinks = 0;
    std::optional<QString> unavailable;
    // Why the folder's changes are not in the index now (repairs keep being tried).
    std::optional<QString> problem;
    QStringList ignores;
    QStringList submodules;
    std::vector<FolderLink> links;
    std::optional<QString> givenName;
    std::optional<QUrl> followedFrom;

    // The name the user gave, else the folder's own name.
    QString name() const;

    bool operator==(const RootInfo&) const = default;
};

size_t qHash(const RootInfo& info, size_t seed = 0);

}  // namespace quorlen
