#include "Scan/RootWatcher.h"

#include "Ignore/IgnoreRules.h"

namespace quorlen {

RootWatcher::RootWatcher(const RootContext& root, const QStringList& globalIgnores,
                         std::optional<quint64> since, double latency)
{
    const QString prefix = root.url.endsWith(u'/') ? root.url : root.url + u'/';
    auto watches = [prefix, root,
                    rules = IgnoreRules(globalIgnores, root.config.ignore)](const QString& folder) {
        if (!folder.startsWith(prefix)) return false;
        const QString path = folder.mid(prefix.size());
        if (root.isNested(path)) return false;
        const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
        const qsizetype git = pieces.indexOf(u".git");
        if (git >= 0)
            return git == pieces.size() - 1 ||
                   (git == pieces.size() - 2 && pieces.last() == u"logs");
        return !rules.ignoresAnywhere(path, true);
    };
    m_watcher = std::make_unique<FolderWatcher>(root.url, since, latency, std::move(watches));
}

}  // namespace quorlen
