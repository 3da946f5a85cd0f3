// The launch's first page: read before the whole index, kept once the folders are open.
#include "Model/Library.h"

namespace quorlen {

void Library::readFirstPage()
{
    if (!m_index) return;
    const quint64 generation = ++m_generation;
    m_index->firstPage(m_clock.now())
        .then(this, [this, generation](const IndexEngine::Result<Snapshot>& page) {
            // No page kept, or the whole index came first: the launch goes on as it would.
            if (m_stopped || !page || !*page || generation <= m_publishedGeneration) return;
            // The page and the whole index's snapshot after it are one refresh, so the lists
            // built of each are told apart by the snapshots' own generations: the engine's page
            // has none of its published ones (a service's page is 0).
            m_firstPageGeneration = generation;
            arrived(freedAside(*page), generation);
        });
}

void Library::keepFirstPage(const std::vector<RootPath>& files)
{
    // Kept from what the open folders gave, never from the page itself.
    if (!m_index || m_stopped || m_catchingUp || showsFirstPage()) return;
    (void)m_index->keepFirstPage(files);
}

}  // namespace quorlen
