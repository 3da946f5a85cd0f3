/*
 * Gathers in one pass over a snapshot's sites the folders they stand in, then adds the p0 texts
 * worked out from the same snapshot.
 */
#include "Shell/ShellRefresh.h"

#include "Shell/P0Texts.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QHash>

namespace quorlen {

ShellRefresh ShellRefresh::of(const IndexSnapshot& snapshot,
                              const std::function<std::optional<QUrl>(const QString&)>& url,
                              const Clock& clock, const Calendar& calendar)
{
    ShellRefresh refresh;
    // Sites share few folders: each folder's path is worked out once.
    QHash<QString, QString> folders;
    for (const HugoSite& site : snapshot.sites()) {
        auto folder = folders.find(site.ref.root);
        if (folder == folders.end()) {
            const auto location = url(site.ref.root);
            folder = folders.insert(
                site.ref.root, location ? QDir::cleanPath(location->toLocalFile()) : QString());
        }
        // A site at the root of its watched folder has an empty path and gives the folder itself;
        // with the folder /data/blog, the path "docs" gives /data/blog/docs.
        refresh.previewFolders.insert(site.ref.path.isEmpty() ? *folder
                                                              : *folder + u'/' + site.ref.path);
    }
    refresh.p0 = P0Texts::of(snapshot, clock, calendar);
    return refresh;
}

}  // namespace quorlen
