/*
 * Turns a watched folder's rows into two lists: its symbolic links to folders, each with a state,
 * and its git submodules. Both walk the rows in path order and build paths relative to the watched
 * folder, the form in which the follow and ignore entries are compared. The links come from the
 * rows and have their targets resolved on disk, while submodules are read from the .gitmodules
 * files themselves.
 */
#include "Assembly/FolderLinks.h"

#include "Config/GitModules.h"
#include "Ignore/IgnoreRules.h"
#include "Scan/FileStat.h"

#include <QFile>
#include <QUrl>

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// The pointers refer into `folders`, which must outlive the result and stay unchanged. Order is by
// plain string comparison, so "a-b" comes between "a" and "a/c".
std::vector<const FolderRecord*> byPath(const std::vector<FolderRecord>& folders)
{
    std::vector<const FolderRecord*> sorted;
    for (const FolderRecord& folder : folders) sorted.push_back(&folder);
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const FolderRecord* a, const FolderRecord* b) { return a->path < b->path; });
    return sorted;
}

// An empty folder path is the watched folder itself; a slash there would give "/name", which
// matches no entry written as "name".
QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

}  // namespace

std::vector<FolderLink> FolderLinks::links(const QString& in,
                                           const std::vector<FolderRecord>& folders,
                                           const QStringList& follow,
                                           const std::vector<Granted>& granted)
{
    QSet<QString> followed;
    for (const QString& entry : follow)
        followed.insert(entry.endsWith(u'/') ? entry.chopped(1) : entry);
    std::vector<FolderLink> links;
    for (const FolderRecord* folder : byPath(folders)) {
        for (const QString& name : folder->symlinks) {
            const QString path = joined(folder->path, name);
            const QString target = realPath(in + u'/' + path);
            const Granted* holder = nullptr;
            for (const Granted& grant : granted) {
                // The added slash keeps "/w/notes-old" from counting as inside "/w/notes". With
                // nested grants, the first in the given order wins.
                if (target == grant.path || target.startsWith(grant.path + u'/')) {
                    holder = &grant;
                    break;
                }
            }
            FolderLink::State state;
            const bool follows = followed.contains(path);
            if (follows && holder)
                state = FolderLink::State::followed(holder->rootID);
            else if (holder)
                state = FolderLink::State::watched();
            else if (follows)
                state = FolderLink::State::followedNotGranted();
            else
                state = FolderLink::State::notFollowed();
            links.push_back(FolderLink{path, QUrl::fromLocalFile(target), state});
        }
    }
    return links;
}

QStringList FolderLinks::submodules(const QString& in, const std::vector<FolderRecord>& folders,
                                    const QStringList& ignoring)
{
    QSet<QString> skipped;
    for (const QString& entry : ignoring) skipped.insert(IgnoreRules::folder(entry));
    QStringList paths;
    for (const FolderRecord* folder : byPath(folders)) {
        // The marker saves trying to open a file in every folder.
        if (!folder->markers.contains(u".gitmodules"_s)) continue;
        QFile file(in + u'/' + joined(folder->path, u".gitmodules"_s));
        // A file that cannot be opened counts as empty text, so the remaining folders are still
        // read.
        const QString text =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        for (const QString& submodule : GitModules::paths(text)) {
            const QString path = joined(folder->path, submodule);
            // Whole paths are compared: skipping "lib" does not leave out "lib/deps/x".
            if (!skipped.contains(path)) paths.append(path);
        }
    }
    return paths;
}

}  // namespace quorlen
