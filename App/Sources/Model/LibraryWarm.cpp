// The work made of each new snapshot before it is shown, and where a snapshot is freed.
#include "Model/Library.h"

#include "Model/OffThread.h"
#include "WorkPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace quorlen {

void Library::addWarm(Warm warm)
{
    if (warm) m_warms.push_back(std::move(warm));
}

void Library::arrived(const Snapshot& snapshot, quint64 generation)
{
    if (m_warms.empty()) {
        publish(snapshot, generation);
        return;
    }
    // The works run one after another on one pool thread; each one's answer is adopted here as
    // the snapshot is published. A newer snapshot published meanwhile leaves this one unshown,
    // and a stop leaves it unshown too: the works not begun by then are not begun, so a quit
    // waits for one at most.
    OffThread::then(
        this,
        [warms = m_warms, snapshot, leaving = m_leaving] {
            std::vector<std::function<void()>> adopt;
            adopt.reserve(warms.size());
            for (const Warm& warm : warms) {
                if (leaving->load()) break;
                adopt.push_back(warm(snapshot));
            }
            return adopt;
        },
        [this, snapshot, generation](const std::vector<std::function<void()>>& adopt) {
            if (!m_stopped) publish(snapshot, generation, adopt);
        });
}

Library::Snapshot Library::freedAside(Snapshot snapshot)
{
    if (!snapshot) return snapshot;
    const IndexSnapshot* raw = snapshot.get();
    // A snapshot over a large workspace takes tens of milliseconds to take apart. Every holder
    // shares this one hold; when the last lets go on the interface thread, the engine's
    // snapshot goes to the pool; on any other thread (or once the application is gone) it is
    // let go of there.
    return Snapshot(raw, [held = std::move(snapshot)](const IndexSnapshot*) mutable {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread() && !QCoreApplication::closingDown()) {
            WorkPool::instance()->start([last = std::move(held)]() mutable { last.reset(); });
            return;
        }
        held.reset();
    });
}

}  // namespace quorlen
