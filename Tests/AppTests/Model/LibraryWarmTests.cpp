/*
 * Checks when a library's warm work runs relative to showing a snapshot, and on which thread a
 * snapshot is freed. The first two tests start a library over a fake engine whose start is held,
 * and park a warm callback between two semaphores: one tells the test that the work has begun, the
 * other lets it go on. While it is parked the test can look at the library or stop it. The last
 * test needs no library: it gives a snapshot a recording deleter and drops the final reference on
 * different threads.
 */
#include "FakeEngine.h"

#include "Model/Library.h"

#include "Support/FixedClock.h"
#include "WorkPool.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

}  // namespace

TEST(LibraryWarmTest, ASnapshotIsShownOnlyOnceItsWarmWorkIsDoneAndAdopted)
{
    QTemporaryDir data;
    FixedClock clock{kStart};
    // The factory gives up ownership when it returns the engine, so this pointer only borrows it.
    // It is used once, to release the held start, while the library still exists.
    FakeEngine* engine = nullptr;
    Library library(
        LibraryPaths{data.path(), false}, clock,
        [&](const QString&, const IndexSettings&) -> Library::EngineResult {
            auto made = std::make_unique<FakeEngine>(clock);
            made->launched = {1, true};
            made->holdStart = true;  // only the saved state's snapshot comes
            engine = made.get();
            return made;
        },
        Library::System{});
    int changes = 0;
    QObject::connect(&library, &Library::snapshotChanged, [&] { ++changes; });

    QSemaphore started;
    QSemaphore release;
    // These are atomic because the warm callback writes them on a pool thread and the test thread
    // reads them.
    std::atomic<const IndexSnapshot*> warmedSnapshot = nullptr;
    std::atomic<QThread*> warmedOn = nullptr;
    std::atomic<int> warms = 0;
    bool adoptedAsOwn = false;
    // Starts at -1 so that the later check for 0 fails if the adoption function never ran.
    int changesWhenAdopted = -1;
    library.addWarm([&](const Library::Snapshot& snapshot) -> std::function<void()> {
        // Only the first snapshot's work is held.
        if (warms++ > 0) return {};
        warmedSnapshot = snapshot.get();
        warmedOn = QThread::currentThread();
        // Released only after the two pointers above are stored, so a test that has seen the
        // permit can rely on both.
        started.release();
        // The time limit turns a missing release into a failed expectation after five seconds, not
        // a pool thread that hangs.
        EXPECT_TRUE(release.tryAcquire(1, 5000));
        // The returned function runs at adoption. It records what the library shows at that moment
        // and how many change signals have gone out by then.
        return [&] {
            adoptedAsOwn = library.snapshot() && library.snapshot().get() == warmedSnapshot;
            changesWhenAdopted = changes;
        };
    });
    library.start(settings());
    settle([&] { return started.available() > 0; });
    // Gives anything already queued its chance to arrive, so the two checks below would notice a
    // snapshot shown too early.
    drain();
    EXPECT_EQ(library.snapshot(), nullptr) << "not shown while its warm work runs";
    EXPECT_EQ(changes, 0);

    release.release();
    settle([&] { return library.snapshot() != nullptr; });
    EXPECT_NE(warmedOn.load(), QThread::currentThread()) << "the warm work runs on the pool";
    EXPECT_EQ(library.snapshot().get(), warmedSnapshot.load());
    EXPECT_TRUE(adoptedAsOwn) << "adopted as the snapshot becomes the library's";
    EXPECT_EQ(changesWhenAdopted, 0) << "before anyone is told of it";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(library.warmed(), 1);
    ASSERT_NE(engine, nullptr);
    // The engine's own start now brings a second snapshot. Its warm callback returns at once
    // because the counter is already 1, and the warmed count goes from 1 to 2.
    engine->releaseStart();
    settle([&] { return !library.catchingUp() && library.warmed() == 2; });
    (void)await(library.stop());
}

// A stop while a snapshot's warm work runs lets the work under way end and begins none of the
// rest: a quit waits for one work at most, and the snapshot is never shown.
TEST(LibraryWarmTest, AStopBeginsNoMoreOfASnapshotsWarmWork)
{
    QTemporaryDir data;
    FixedClock clock{kStart};
    Library library(
        LibraryPaths{data.path(), false}, clock,
        [&](const QString&, const IndexSettings&) -> Library::EngineResult {
            auto made = std::make_unique<FakeEngine>(clock);
            made->launched = {1, true};
            made->holdStart = true;
            return made;
        },
        Library::System{});
    QSemaphore started;
    QSemaphore release;
    std::atomic<int> first = 0;
    std::atomic<int> second = 0;
    // This work parks on the semaphore, so the stop below arrives while it is under way and the
    // second work is still waiting.
    library.addWarm([&](const Library::Snapshot&) -> std::function<void()> {
        ++first;
        started.release();
        EXPECT_TRUE(release.tryAcquire(1, 5000));
        return {};
    });
    library.addWarm([&](const Library::Snapshot&) -> std::function<void()> {
        ++second;
        return {};
    });
    library.start(settings());
    settle([&] { return started.available() > 0; });
    // The stop must come before the release. The other way round, the second work could begin
    // before the library knew it was stopping.
    const QFuture<void> stopped = library.stop();
    release.release();
    // Waits for the pool to empty before draining. Only then does a count of 0 for the second work
    // mean that it was not begun.
    WorkPool::instance()->waitForDone();
    drain();
    EXPECT_TRUE(stopped.isFinished());
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 0);
    EXPECT_EQ(library.snapshot(), nullptr);
}

// Whichever thread drops the last reference, the deleter must run off the interface thread.
// Dropped on the interface thread, the snapshot is freed elsewhere, and dropped on another thread,
// it is freed right there.
TEST(LibraryWarmTest, TheInterfaceThreadNeverTakesASnapshotApart)
{
    struct Case {
        const char* what;
        bool onInterfaceThread;
    };
    for (const Case& test : {Case{"let go of here", true}, Case{"let go of elsewhere", false}}) {
        SCOPED_TRACE(test.what);
        std::atomic<QThread*> freedOn = nullptr;
        std::atomic<bool> freed = false;
        Library::Snapshot held = Library::freedAside(
            Library::Snapshot(new IndexSnapshot(), [&](const IndexSnapshot* snapshot) {
                freedOn = QThread::currentThread();
                delete snapshot;
                // Set last, so whoever reads true here also finds the thread recorded and the
                // delete finished.
                freed = true;
            }));
        Library::Snapshot other = held;
        other.reset();
        EXPECT_FALSE(freed.load()) << "a holder is left";
        QThread* elsewhere = nullptr;
        if (test.onInterfaceThread) {
            held.reset();
        } else {
            // The join makes the plain pointer readable afterwards and guarantees that the reset
            // is over before the check that follows.
            std::thread([&] {
                elsewhere = QThread::currentThread();
                held.reset();
            }).join();
            EXPECT_TRUE(freed.load()) << "freed at once by the thread that let go of it";
        }
        // Needed for the interface thread case, where the deleter may still be running on another
        // thread when the reset returns.
        settle([&] { return freed.load(); });
        EXPECT_NE(freedOn.load(), QCoreApplication::instance()->thread());
        if (!test.onInterfaceThread) {
            EXPECT_EQ(freedOn.load(), elsewhere);
        }
    }
}
