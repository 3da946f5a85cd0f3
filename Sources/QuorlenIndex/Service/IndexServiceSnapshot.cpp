// The snapshot: the index and the open folders put together for the interface.
#include "Service/IndexService.h"
#include "Service/SnapshotAssembly.h"

namespace quorlen {

QFuture<IndexService::Result<std::shared_ptr<const IndexSnapshot>>> IndexService::snapshot(
    const QDateTime& now)
{
    return call([this, now] { return snapshotNow(now); });
}

IndexService::Result<std::shared_ptr<const IndexSnapshot>> IndexService::snapshotNow(
    const QDateTime& now)
{
    if (!m_store) return std::unexpected(m_storeError);
    if (!m_siteConfigs) m_siteConfigs = std::make_shared<SiteConfigCache>();
    std::map<QString, const RootContext*> open;
    for (const auto& [id, live] : m_live) open.emplace(id, &live.context);
    const SnapshotAssembly::Input input{
        *m_store,
        open,
        m_unavailable,
        m_settings,
        [this](const QString& rootID, const std::vector<FolderRecord>& folders) {
            return otherSites(rootID, folders);
        },
        m_siteConfigs.get()};
    return SnapshotAssembly::build(input, now);
}

}  // namespace quorlen
