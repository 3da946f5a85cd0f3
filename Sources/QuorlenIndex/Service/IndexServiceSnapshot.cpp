// The snapshot: the index and the open folders put together for the interface.
#include "Assembly/SnapshotAssembly.h"
#include "Assembly/SnapshotBasis.h"
#include "Assembly/SnapshotRows.h"
#include "FreedMemory.h"
#include "QuitTiming.h"
#include "Service/IndexService.h"

namespace quorlen {

QFuture<IndexService::Result<std::shared_ptr<const IndexSnapshot>>> IndexService::snapshot(
    const QDateTime& now, bool fromScratch)
{
    return call([this, now, fromScratch] {
        auto made = snapshotNow(now, fromScratch);
        QuitTiming::reached("snapshot made");
        return made;
    });
}

IndexService::Result<std::shared_ptr<const IndexSnapshot>> IndexService::snapshotNow(
    const QDateTime& now, bool fromScratch)
{
    if (!m_store) return std::unexpected(m_storeError);
    if (!m_siteConfigs) m_siteConfigs = std::make_shared<SiteConfigCache>();
    if (!m_snapshotRows) m_snapshotRows = std::make_shared<SnapshotRows>();
    if (!m_snapshotBasis) m_snapshotBasis = std::make_shared<SnapshotBasis>();
    std::map<QString, const RootContext*> open;
    for (const auto& [id, live] : m_live) open.emplace(id, &live.context);
    const SnapshotAssembly::Input input{
        *m_store, open, m_unavailable, m_settings,
        [this](const QString& rootID, const std::vector<FolderRecord>& folders) {
            return otherSites(rootID, folders);
        },
        m_siteConfigs.get(), m_snapshotRows.get(), m_snapshotBasis.get(), &m_problems,
        // A quit does not wait for a snapshot no one will be shown.
        [this] { return stopRequested(); }};
    // A build may read every row and hold every item it makes at once: the snapshots handed out
    // from scratch before are not held alongside it by their work on the pool. They are not
    // followed, so what that work would have built is left to their readers. What they held
    // was freed on the pool's threads, in the allocator's pools of those threads, which the
    // build's own threads do not take from: it is given back before a full read rather than
    // kept beside it.
    const bool settled = settleHandedOut();
    if (settled || fromScratch) FreedMemory::giveBack();
    if (fromScratch) {
        SnapshotRows fresh;
        SnapshotAssembly::Input once = input;
        once.rows = &fresh;
        once.basis = nullptr;
        auto made = SnapshotAssembly::build(once, now);
        if (made) m_handedOut.push_back((*made)->besideWork());
        // Every row was read at once and let go of again.
        post([] { FreedMemory::giveBack(); });
        return made;
    }
    const qint64 followedBefore = m_snapshotBasis->reuse.followed;
    auto made = SnapshotAssembly::build(input, now);
    if (!made) return made;
    // Rows read again in full (not just a change's) were all held at once while items were
    // made of them. A snapshot that follows one built in full lets go of that one (once tidied)
    // and of the caches made for all of its items, which were made on the pool's threads and
    // freed into their allocator's pools, where a change's far smaller work leaves most of them
    // unused: both are given back once, rather than kept for good. The large blocks kept warm
    // stay then: the next changes' tables take them again.
    const bool readAll = !m_snapshotRows->changes().has_value();
    const bool followed = m_snapshotBasis->reuse.followed > followedBefore;
    const bool giveBack = readAll || (followed && m_snapshotBasis->keptInFull);
    m_snapshotBasis->keptInFull = !followed;
    // What is left to do once the snapshot is handed out.
    post([basis = m_snapshotBasis, generation = (*made)->generation(), giveBack, readAll] {
        basis->tidy(generation);
        if (readAll)
            FreedMemory::giveBack();
        else if (giveBack)
            FreedMemory::giveBackHeap();
    });
    // A copy of the log that the changes before this snapshot made due (only those wait for
    // one: a snapshot after a small change asks the database nothing more).
    post([this] {
        if (m_checkpointWaits) checkpointWhenGrown();
    });
    return made;
}

QFuture<SnapshotReuse> IndexService::snapshotReuse()
{
    return call([this] { return m_snapshotBasis ? m_snapshotBasis->reuse : SnapshotReuse{}; });
}

qint64 IndexService::storeChanges()
{
    if (!m_store) return 0;
    return SnapshotRows::changes(*m_store).value_or(-1);
}

void IndexService::touched(const QString& rootID, const QStringList& paths, qint64 changesBefore)
{
    if (!m_snapshotRows || !m_store) return;
    m_snapshotRows->touched(rootID, paths, storeChanges() - changesBefore);
}

}  // namespace quorlen
