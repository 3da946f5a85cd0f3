/*
 * Checks that work can be pushed off the interface thread with its answer delivered back on it,
 * and that disk accesses are reported as they happen. OffThread::then takes an owner, a work
 * function, an answer function and optionally a pool, and the answer is dropped once the owner is
 * gone. The tests use semaphores to fix the order of events, then settle or drain to let answers
 * arrive. The last test compares a sequence of Disk calls with what a recorder saw.
 */
#include "Model/OffThread.h"

#include "DiskRecord.h"
#include "FakeEngine.h"
#include "WorkPool.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;
using namespace quorlen::support;

TEST(OffThread, TheWorkRunsOffTheInterfaceThreadAndItsAnswerComesBackOnIt)
{
    QObject owner;
    QThread* ranOn = nullptr;
    QThread* answeredOn = nullptr;
    // The work returns 42, so any value other than 0 means that the answer has arrived.
    int answer = 0;
    OffThread::then(
        &owner,
        [&ranOn] {
            ranOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            answeredOn = QThread::currentThread();
            answer = value;
        });
    settle([&] { return answer != 0; });
    EXPECT_EQ(answer, 42);
    EXPECT_NE(ranOn, qApp->thread());
    EXPECT_EQ(answeredOn, qApp->thread());
}

TEST(OffThread, AnAnswerAfterItsOwnerIsGoneIsDropped)
{
    auto owner = std::make_unique<QObject>();
    QSemaphore go;
    // Shared ownership keeps the flag and the semaphore alive for as long as either the test or a
    // callback still holds them.
    auto answered = std::make_shared<bool>(false);
    auto finished = std::make_shared<QSemaphore>();
    OffThread::then(
        owner.get(),
        [&go, finished] {
            go.acquire();
            finished->release();
            return true;
        },
        [answered](bool) { *answered = true; });
    // The work is still blocked on its semaphore here, so the owner is certain to be gone before
    // there is an answer to deliver.
    owner.reset();
    go.release();
    finished->acquire();
    // The semaphore above is released before the work returns, so the pool must also be waited
    // for. The drain then gives a wrongly delivered answer its chance to show.
    WorkPool::instance()->waitForDone();
    drain();
    EXPECT_FALSE(*answered);
}

TEST(OffThread, AOneThreadPoolRunsItsWorksInTheOrderGiven)
{
    QThreadPool lane;
    // A single thread is what makes the order certain. With two, "b" could run while "a" is
    // blocked.
    lane.setMaxThreadCount(1);
    QObject owner;
    QSemaphore go;
    QStringList ran;
    QStringList answered;
    QMutex lock;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        OffThread::then(
            &owner,
            [&, name] {
                // Holds the lane until all three works are handed over, so "b" and "c" really have
                // to queue behind "a".
                if (name == QStringLiteral("a")) go.acquire();
                QMutexLocker locked(&lock);
                ran << name;
                return name;
            },
            [&answered](const QString& done) { answered << done; }, &lane);
    go.release();
    lane.waitForDone();
    // An empty lane only means that the works have run. Their answers still have to reach this
    // thread.
    settle([&] { return answered.size() == 3; });
    EXPECT_EQ(ran, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(answered, (QStringList{"a", "b", "c"}));
}

TEST(Disk, EachAccessIsToldWithItsKindAndPath)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("a.md"));
    {
        // The inner scope closes the file, so its text is on disk before it is read back. It is
        // written through QFile before the recorder exists and so adds nothing to the count.
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("text");
    }
    DiskRecord record;
    EXPECT_EQ(Disk::read(file), QByteArray("text"));
    // Reading a missing file gives no value, yet it still counts as an access: it is the second of
    // the two reads expected below.
    EXPECT_EQ(Disk::read(folder.filePath(QStringLiteral("none.md"))), std::nullopt);
    EXPECT_EQ(Disk::fileNames(folder.path()), QStringList{"a.md"});
    EXPECT_TRUE(Disk::isFile(file));
    EXPECT_FALSE(Disk::isFile(folder.path()));
    Disk::writing(file);
    const std::vector<DiskRecord::Access> seen = record.seen();
    // Stops the test on a wrong count, because the loop and the checks after it index up to the
    // sixth entry.
    ASSERT_EQ(seen.size(), 6u) << described(seen);
    const Disk::Access kinds[] = {Disk::Access::read, Disk::Access::read, Disk::Access::list,
                                  Disk::Access::stat, Disk::Access::stat, Disk::Access::write};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, kinds[i]) << i;
        EXPECT_TRUE(seen[i].onInterface) << i;
    }
    EXPECT_EQ(seen[2].path, folder.path());
    EXPECT_EQ(seen[5].path, file);
}
