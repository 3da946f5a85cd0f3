#include "FolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <cerrno>
#include <chrono>

using namespace quorlen;
using namespace std::chrono_literals;

namespace {

void write(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gathers batches until every wanted path has arrived (or a generous time limit runs out).
struct Collected {
    QSet<QString> paths;
    QSet<QString> ownPaths;
    bool needsFullScan = false;
    int batches = 0;
    quint64 lastEventID = 0;
    bool increasing = true;
};

Collected collect(FolderWatcher& watcher, const QSet<QString>& wanted, bool untilFullScan = false)
{
    Collected got;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (wanted.isEmpty() ? false : got.paths.contains(wanted) && !untilFullScan) break;
        if (untilFullScan && got.needsFullScan) break;
        auto batch = watcher.next(200ms);
        if (!batch) continue;
        ++got.batches;
        got.paths.unite(batch->paths);
        got.ownPaths.unite(batch->ownPaths);
        got.needsFullScan = got.needsFullScan || batch->needsFullScan;
        if (batch->lastEventID != 0) {
            got.increasing = got.increasing && batch->lastEventID > got.lastEventID;
            got.lastEventID = batch->lastEventID;
        }
    }
    return got;
}

}  // namespace

TEST(FolderWatcher, ReportsFilesFoldersAndMoves)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    QDir().mkpath(root + "/old");
    QDir().mkpath(dir.path() + "/outside/deep");
    write(dir.path() + "/outside/deep/in.md");
    FolderWatcher watcher(root, std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());

    write(root + "/a.md");
    Collected created = collect(watcher, {root + "/a.md"});
    EXPECT_TRUE(created.paths.contains(root + "/a.md"));
    EXPECT_FALSE(created.needsFullScan);

    // A new folder with a file inside: both arrive, and the folder is watched from then on.
    QDir().mkpath(root + "/new");
    write(root + "/new/b.md");
    collect(watcher, {root + "/new", root + "/new/b.md"});
    write(root + "/new/c.md");
    EXPECT_TRUE(collect(watcher, {root + "/new/c.md"}).paths.contains(root + "/new/c.md"));

    // Moved in: the folder and everything in it; moved out: the folder's old path.
    ASSERT_TRUE(QDir().rename(dir.path() + "/outside", root + "/moved"));
    Collected in = collect(watcher, {root + "/moved", root + "/moved/deep/in.md"});
    EXPECT_TRUE(in.paths.contains(root + "/moved/deep/in.md"));
    write(root + "/moved/deep/later.md");
    EXPECT_TRUE(collect(watcher, {root + "/moved/deep/later.md"})
                    .paths.contains(root + "/moved/deep/later.md"));
    ASSERT_TRUE(QDir().rename(root + "/old", dir.path() + "/gone"));
    EXPECT_TRUE(collect(watcher, {root + "/old"}).paths.contains(root + "/old"));
    // Nothing from the moved-out folder comes back.
    write(dir.path() + "/gone/after.md");
    watcher.flush();
    while (auto batch = watcher.next(0ms))
        EXPECT_FALSE(batch->paths.contains(root + "/old/after.md"));

    watcher.stop();
    watcher.stop();
    EXPECT_TRUE(watcher.finished());
    EXPECT_FALSE(watcher.start());
}

TEST(FolderWatcher, BurstArrivesInFewBatchesWithNothingLost)
{
    QTemporaryDir dir;
    FolderWatcher watcher(dir.path(), std::nullopt, 0.3);
    ASSERT_TRUE(watcher.start());
    QSet<QString> wanted;
    for (int i = 0; i < 1000; ++i) {
        const QString path = dir.path() + QString("/f%1.md").arg(i);
        write(path);
        wanted.insert(path);
    }
    Collected got = collect(watcher, wanted);
    EXPECT_TRUE(got.paths.contains(wanted));
    EXPECT_LE(got.batches, 20);
    EXPECT_TRUE(got.increasing);
    EXPECT_FALSE(got.needsFullScan);
}

TEST(FolderWatcher, OwnWritesAndFlush)
{
    QTemporaryDir dir;
    FolderWatcher watcher(dir.path(), std::nullopt, 10);
    ASSERT_TRUE(watcher.start());
    const QString mine = dir.path() + "/mine.md";
    const QString theirs = dir.path() + "/theirs.md";
    watcher.noteOwnWrites({mine});
    write(mine);
    write(theirs);
    // A long latency: flush delivers what happened so far before it returns.
    watcher.flush();
    Collected got;
    while (auto batch = watcher.next(0ms)) {
        got.paths.unite(batch->paths);
        got.ownPaths.unite(batch->ownPaths);
    }
    EXPECT_TRUE(got.paths.contains(QSet<QString>{mine, theirs}));
    EXPECT_EQ(got.ownPaths, QSet<QString>{mine});
}

TEST(FolderWatcher, RemovingTheWatchedFolderAsksForAFullScan)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    QDir().mkpath(root + "/sub");
    FolderWatcher watcher(root, std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_TRUE(collect(watcher, {}, true).needsFullScan);
}

TEST(FolderWatcher, AnOverflowingQueueAsksForAFullScan)
{
    QTemporaryDir dir;
    FolderWatcher watcher(dir.path(), std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());
    // The kernel's marker for dropped events: no watch, no name.
    inotify_event overflow{};
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    watcher.feed(QByteArray(reinterpret_cast<const char*>(&overflow), sizeof overflow));
    Collected got = collect(watcher, {}, true);
    EXPECT_TRUE(got.needsFullScan);
    EXPECT_GT(got.lastEventID, 0u);
}

TEST(FolderWatcher, AWatchThatCannotBeAddedAsksForAFullScan)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    QDir().mkpath(root + "/full");
    FolderWatcher watcher(root, std::nullopt, 0.05);
    // The per-user watch limit is reached for two folders; a third vanishes before its watch.
    watcher.setWatchFailure([&](const QString& folder) {
        if (folder == root + "/full" || folder == root + "/later") return ENOSPC;
        if (folder == root + "/gone") return ENOENT;
        return 0;
    });
    ASSERT_TRUE(watcher.start());
    auto first = watcher.next(20s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->needsFullScan);

    // A folder gone before it could be watched is reported by its parent: no full scan.
    QDir().mkpath(root + "/gone");
    write(root + "/a.md");
    Collected gone = collect(watcher, {root + "/gone", root + "/a.md"});
    EXPECT_TRUE(gone.paths.contains(QSet<QString>{root + "/gone", root + "/a.md"}));
    EXPECT_FALSE(gone.needsFullScan);

    // A new folder that cannot be watched: what happens inside it would go unseen.
    QDir().mkpath(root + "/later");
    Collected later = collect(watcher, {}, true);
    EXPECT_TRUE(later.needsFullScan);
    EXPECT_TRUE(later.paths.contains(root + "/later"));
}

TEST(FolderWatcher, ResumingHasNoHistoryToReplay)
{
    QTemporaryDir dir;
    const quint64 saved = FolderWatcher::currentEventID();
    FolderWatcher watcher(dir.path(), saved, 0.05);
    ASSERT_TRUE(watcher.start());
    auto first = watcher.next(20s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->historyDone);
    EXPECT_TRUE(first->needsFullScan);
    EXPECT_TRUE(first->paths.isEmpty());
    EXPECT_GT(first->lastEventID, saved);
}

TEST(FolderWatcher, FilterLeavesFoldersUnwatched)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/skip");
    QDir().mkpath(dir.path() + "/keep");
    FolderWatcher watcher(dir.path(), std::nullopt, 0.05,
                          [](const QString& folder) { return !folder.endsWith("/skip"); });
    ASSERT_TRUE(watcher.start());
    write(dir.path() + "/skip/x.md");
    write(dir.path() + "/keep/y.md");
    Collected got = collect(watcher, {dir.path() + "/keep/y.md"});
    watcher.flush();
    while (auto batch = watcher.next(0ms)) got.paths.unite(batch->paths);
    EXPECT_FALSE(got.paths.contains(dir.path() + "/skip/x.md"));
}

TEST(FolderWatcher, WithoutAFolderNothingStarts)
{
    FolderWatcher watcher("/nonexistent/quorlen-test-folder", std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());
    // The folder cannot be watched: the first batch says paths may have been missed.
    auto batch = watcher.next(20s);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->needsFullScan);
    watcher.stop();
}

TEST(FolderWatcher, EveryFolderDownToTheLeavesIsWatched)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    // Folders that hold no folder are not listed to find their folders (on file systems that
    // count them in a folder's links), but are watched all the same.
    QDir().mkpath(root + "/a/b/leaf");
    QDir().mkpath(root + "/a/other");
    write(root + "/a/other/kept.md");
    FolderWatcher watcher(root, std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());

    write(root + "/a/b/leaf/x.md");
    write(root + "/a/other/y.md");
    const QSet<QString> leaves{root + "/a/b/leaf/x.md", root + "/a/other/y.md"};
    EXPECT_TRUE(collect(watcher, leaves).paths.contains(leaves));

    // A folder made in a leaf later is watched from then on.
    QDir().mkpath(root + "/a/other/sub");
    write(root + "/a/other/sub/z.md");
    collect(watcher, {root + "/a/other/sub", root + "/a/other/sub/z.md"});
    write(root + "/a/other/sub/w.md");
    Collected later = collect(watcher, {root + "/a/other/sub/w.md"});
    EXPECT_TRUE(later.paths.contains(root + "/a/other/sub/w.md"));
    EXPECT_FALSE(later.needsFullScan);
}
