#include "ServiceTestSupport.h"

#include "Support/Printers.h"

#include "Snapshot/IndexSnapshot.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace std::chrono_literals;

namespace {

const QString kFailFiles = QStringLiteral(
    "CREATE TRIGGER injectedFailure BEFORE INSERT ON file "
    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

// Fires the oldest timer and waits until the service has handled what it posted.
bool fire(ServiceFixture& f)
{
    const bool fired = f.timer.fireNext();
    ServiceFixture::result(f.service().openRoots());
    return fired;
}

// Makes the store refuse new files and hands the service a batch that needs one.
void failABatch(ServiceFixture& f, const QString& root, const QString& id)
{
    f.execute(kFailFiles);
    f.write(root + QStringLiteral("/b.md"), "b\n");
    RootWatcher::Batch batch;
    batch.paths.insert(root + QStringLiteral("/b.md"));
    ServiceFixture::finish(f.service().deliver(id, batch));
}

}  // namespace

// A store failure in a batch resets the folder's state and announces nothing; a walk is then
// scheduled with a growing back-off until it repairs the index, and a folder that keeps failing
// carries a problem text meanwhile.
TEST(ServiceRepair, AFailedBatchIsRepairedByAScheduledWalk)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("one"));
    f.write(root + QStringLiteral("/a.md"), "- [ ] a\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    f.announced();
    ASSERT_TRUE(f.rootState(id)->eventID.has_value());

    f.execute(kFailFiles);
    f.write(root + QStringLiteral("/b.md"), "- [ ] b\n");
    RootWatcher::Batch batch;
    batch.paths.insert(root + QStringLiteral("/b.md"));
    batch.lastEventID = 99;
    ServiceFixture::finish(service.deliver(id, batch));

    const auto reset = f.rootState(id);
    ASSERT_TRUE(reset.has_value());
    EXPECT_FALSE(reset->eventID.has_value());
    EXPECT_FALSE(reset->configHash.has_value());
    EXPECT_FALSE(reset->scannedAt.has_value());
    EXPECT_TRUE(f.announced().isEmpty());
    EXPECT_EQ(f.timer.pending(), std::vector<std::chrono::milliseconds>{1s});

    // Another failing batch while the walk waits schedules nothing more.
    ServiceFixture::finish(service.deliver(id, batch));
    EXPECT_EQ(f.timer.pending().size(), 1u);

    // The walks keep failing: 5 s, then 30 s, and the folder gets a problem text.
    ASSERT_TRUE(fire(f));
    EXPECT_EQ(f.timer.pending(), std::vector<std::chrono::milliseconds>{5s});
    EXPECT_TRUE(ServiceFixture::result(service.problems()).isEmpty());
    ASSERT_TRUE(fire(f));
    EXPECT_EQ(f.timer.pending(), std::vector<std::chrono::milliseconds>{30s});
    const auto problems = ServiceFixture::result(service.problems());
    ASSERT_TRUE(problems.contains(id));
    EXPECT_TRUE(problems.value(id).contains(QStringLiteral("injected failure")));
    EXPECT_EQ(f.announced(), QStringList{id});

    // The store works again: the next walk repairs the index and clears the problem.
    f.execute(QStringLiteral("DROP TRIGGER injectedFailure"));
    ASSERT_TRUE(fire(f));
    EXPECT_EQ(f.paths(id), (QStringList{QStringLiteral("a.md"), QStringLiteral("b.md")}));
    EXPECT_TRUE(ServiceFixture::result(service.problems()).isEmpty());
    EXPECT_TRUE(f.announced().contains(id));
    EXPECT_TRUE(f.rootState(id)->eventID.has_value());
    EXPECT_TRUE(f.timer.pending().empty());
}

TEST(ServiceRepair, BackOffGrowsToEveryFiveMinutes)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("one"));
    f.make(false);
    const QString id = f.addRoot(root);
    failABatch(f, root, id);
    std::vector<std::chrono::milliseconds> delays;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(f.timer.pending().size(), 1u);
        delays.push_back(f.timer.pending().front());
        fire(f);
    }
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{1s, 5s, 30s, 5min, 5min}));
}

TEST(ServiceRepair, RemovingTheFolderDropsItsRepair)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("one"));
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    failABatch(f, root, id);
    ASSERT_TRUE(ServiceFixture::result(service.removeRoot(id)).has_value());
    f.announced();
    ASSERT_TRUE(fire(f));
    EXPECT_TRUE(f.announced().isEmpty());
    EXPECT_TRUE(f.timer.pending().empty());
}

// The problem text reaches the snapshot's folder, in plain words with the store's own short
// error and without the statement that failed; it goes once a repair succeeds.
TEST(ServiceRepair, TheProblemOfAFolderThatKeepsFailingIsInTheSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("one"));
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    failABatch(f, root, id);
    ASSERT_TRUE(fire(f));
    ASSERT_TRUE(fire(f));
    const auto problemOf = [&]() -> std::optional<QString> {
        auto snapshot = ServiceFixture::result(service.snapshot(f.clock.now()));
        EXPECT_TRUE(snapshot.has_value());
        if (!snapshot || (*snapshot)->roots().size() != 1) return QStringLiteral("<no folder>");
        return (*snapshot)->roots().front().problem;
    };
    EXPECT_EQ(problemOf(), QStringLiteral("Changes in this folder could not be saved to the "
                                          "index (injected failure). Quorlen keeps trying."));

    f.execute(QStringLiteral("DROP TRIGGER injectedFailure"));
    ASSERT_TRUE(fire(f));
    EXPECT_EQ(problemOf(), std::nullopt);
}
