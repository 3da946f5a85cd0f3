#include "ServiceTestSupport.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "WorkPool.h"

#include <QThreadPool>

#include <functional>
#include <future>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

using Snapshot = std::shared_ptr<const IndexSnapshot>;

// Holds the shared pool's only thread, so that the work a snapshot leaves to it stays queued.
class BusyPool {
public:
    BusyPool() : m_threads(WorkPool::instance()->maxThreadCount())
    {
        WorkPool::instance()->setMaxThreadCount(1);
        WorkPool::instance()->start([busy = m_busy] { busy.wait(); });
    }
    ~BusyPool()
    {
        m_release.set_value();
        WorkPool::instance()->waitForDone();
        WorkPool::instance()->setMaxThreadCount(m_threads);
    }
    BusyPool(const BusyPool&) = delete;
    BusyPool& operator=(const BusyPool&) = delete;

private:
    int m_threads;
    std::promise<void> m_release;
    std::shared_future<void> m_busy = m_release.get_future().share();
};

// A service on one folder with enough items for a snapshot to leave its search entries and
// warm-up to the pool.
IndexService& serviceOfManyItems(ServiceFixture& f)
{
    const QString root = f.folder(u"work"_s);
    QByteArray list;
    for (int i = 0; i < 4200; ++i) list += "- [ ] task " + QByteArray::number(i) + " #todo\n";
    ServiceFixture::write(root + u"/TODO.md"_s, list);
    IndexService& service = f.make(false);
    f.addRoot(root);
    return service;
}

}  // namespace

// A snapshot read from scratch is handed out and not kept, and the work it leaves to the pool
// holds it (every item) until that work ends. The next build, of either kind, and the
// service's end settle that work first: the earlier snapshot is never held beside the next
// one by the pool, only by whoever asked for it, and it reads the same once settled.
TEST(ServiceHandedOut, TheNextBuildAndTheServicesEndSettleTheWorkOfSnapshotsHandedOut)
{
    ServiceFixture f;
    IndexService& service = serviceOfManyItems(f);

    BusyPool pool;
    const auto fromScratch = [&] {
        auto made = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        EXPECT_TRUE(made.has_value());
        return made ? *made : Snapshot();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> nexts = {
        {"a snapshot from scratch", [&] { fromScratch(); }},
        {"a kept snapshot", [&] { ServiceFixture::result(service.snapshot(f.clock.now())); }},
        {"the service's end", [&] { f.destroy(); }},
    };
    for (const auto& [next, build] : nexts) {
        SCOPED_TRACE(next);
        Snapshot handed = fromScratch();
        ASSERT_TRUE(handed);
        ASSERT_GT(handed->besidePending(), 0);
        const qsizetype items = qsizetype(handed->items().size());
        build();
        EXPECT_EQ(handed->besidePending(), 0);
        EXPECT_EQ(handed.use_count(), 1);
        EXPECT_EQ(qsizetype(handed->items().size()), items);
        EXPECT_EQ(handed->searchFields(TaskList::builders().searchFields),
                  TaskList::searchFields(handed->items()));
    }
}

// A caller may let go of a snapshot read from scratch once the pool has run its first task
// (the one that holds the snapshot itself) and while the search entries' task, which holds
// only the items, still waits: the next full read settles that work all the same rather than
// read every row again beside it.
TEST(ServiceHandedOut, TheWorkOfASnapshotItsCallerLetGoOfIsSettledToo)
{
    ServiceFixture f;
    IndexService& service = serviceOfManyItems(f);

    QThreadPool& pool = *WorkPool::instance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    std::promise<void> firstRelease;
    std::promise<void> secondRelease;
    std::promise<void> secondReached;
    pool.start([held = firstRelease.get_future().share()] { held.wait(); });
    std::weak_ptr<const IndexSnapshot> snapshot;
    std::weak_ptr<BesideWork> work;
    if (auto made = ServiceFixture::result(service.snapshot(f.clock.now(), true))) {
        EXPECT_GT((*made)->besidePending(), 0);
        snapshot = *made;
        work = (*made)->besideWork();
    }
    // Queued behind the snapshot's first task: on the pool's only thread it runs once that
    // task has ended and queued the search entries' task, which then waits behind it.
    pool.start([&secondReached, held = secondRelease.get_future().share()] {
        secondReached.set_value();
        held.wait();
    });
    firstRelease.set_value();
    secondReached.get_future().wait();
    EXPECT_TRUE(snapshot.expired());
    EXPECT_FALSE(work.expired());

    EXPECT_TRUE(ServiceFixture::result(service.snapshot(f.clock.now(), true)).has_value());
    // Settled: the waiting task was dropped with what it held.
    EXPECT_TRUE(work.expired());
    secondRelease.set_value();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
}
