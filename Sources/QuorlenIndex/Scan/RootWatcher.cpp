/*
 * Builds the filter that decides which folders under a root a FolderWatcher reports on. The filter
 * gets absolute paths, makes them relative to the root and judges them by nesting, git layout and
 * ignore rules, in that order. It holds its own copies of the root and rules, so changed settings
 * count only once setRules() puts a new filter in place.
 */
#include "Scan/RootWatcher.h"

#include "Ignore/IgnoreRules.h"

namespace quorlen {

namespace {

// Inside a .git folder only what git facts are read from: the folder itself and its logs, and
// under "modules" each submodule's git folder with its logs (never objects, refs or hooks).
bool watchedInGit(const QStringList& after)
{
    if (after.isEmpty()) return true;
    if (after.size() == 1 && after.first() == u"logs") return true;
    if (after.first() != u"modules") return false;
    for (qsizetype at = 1; at < after.size(); ++at) {
        const QString& piece = after[at];
        // Logs count only as the last piece: modules/a/logs is watched, modules/a/logs/refs is
        // not.
        if (piece == u"logs") return at == after.size() - 1;
        if (piece == u"objects" || piece == u"refs" || piece == u"hooks" || piece == u"info" ||
            piece == u"lfs" || piece == u"worktrees" || piece == u"rr-cache" ||
            piece == u"branches")
            return false;
    }
    return true;
}

FolderWatcher::Filter filterFor(const RootContext& root, const QStringList& globalIgnores)
{
    // The closing slash keeps siblings out: with root /a/b, the folder /a/bc does not match.
    const QString prefix = root.url.endsWith(u'/') ? root.url : root.url + u'/';
    return [prefix, root,
            rules = IgnoreRules(globalIgnores, root.config.ignore)](const QString& folder) {
        if (!folder.startsWith(prefix)) return false;
        const QString path = folder.mid(prefix.size());
        if (root.isNested(path)) return false;
        const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
        const qsizetype git = pieces.indexOf(u".git");
        // Judged from the first .git down, ahead of the ignore rules: sub/.git/logs leaves just
        // "logs", which is watched.
        if (git >= 0) return watchedInGit(pieces.mid(git + 1));
        return !rules.ignoresAnywhere(path, true);
    };
}

}  // namespace

RootWatcher::RootWatcher(const RootContext& root, const QStringList& globalIgnores,
                         std::optional<quint64> since, double latency)
{
    m_watcher =
        std::make_unique<FolderWatcher>(root.url, since, latency, filterFor(root, globalIgnores));
}

void RootWatcher::setRules(const RootContext& root, const QStringList& globalIgnores)
{
    m_watcher->setFilter(filterFor(root, globalIgnores));
}

}  // namespace quorlen
