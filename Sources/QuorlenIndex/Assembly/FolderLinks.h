#pragma once

#include "Snapshot/FolderLink.h"
#include "Store/FolderRecord.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorlen {

// What a watched folder's rows say about its links to other folders and its submodules.
struct FolderLinks {
    // A granted folder as `links` sees it: its root id and its real path.
    struct Granted {
        QString rootID;
        QString path;
    };
    // The symbolic links to folders that the walk kept, each with what the index does with it:
    // followed into the granted folder holding its target, watched there anyway, followed
    // without a granted folder, or not followed. Folder by folder in path order.
    static std::vector<FolderLink> links(const QString& in,
                                         const std::vector<FolderRecord>& folders,
                                         const QStringList& follow,
                                         const std::vector<Granted>& granted);
    // The git submodules of a watched folder, from the .gitmodules files its walk found, leaving
    // out those an ignore entry names exactly.
    static QStringList submodules(const QString& in, const std::vector<FolderRecord>& folders,
                                  const QStringList& ignoring);
};

}  // namespace quorlen
