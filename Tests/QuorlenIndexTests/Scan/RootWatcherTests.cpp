/*
 * Runs a real RootWatcher over a temporary folder and compares the paths it reports with the files
 * written. Each test makes its folders before start(), writes files, calls flush() and then drains
 * next(0ms) until it gives no batch. Batches are united because the changes may be spread over
 * several of them. Reported paths are absolute, so each name goes through f.abs() before it is
 * looked up.
 */
#include "Ignore/IgnoreRules.h"
#include "Scan/RootWatcher.h"
#include "Scan/ScanTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace quorlen;
using namespace quorlen::test;
using namespace std::chrono_literals;

TEST(RootWatcher, WatchesGitFoldersButNotIgnoredOrNestedOnes)
{
    ScanFixture f;
    for (const char* folder :
         {"node_modules", "proj/.git/logs", "proj/.git/objects", "inner", "docs"})
        QDir().mkpath(f.abs(folder));
    // Passing inner as another root is what keeps inner/n.md out; node_modules falls to the
    // default global rules instead.
    RootWatcher watcher(f.context({f.abs("inner")}), IgnoreRules::defaultGlobal(), std::nullopt,
                        0.05);
    ASSERT_TRUE(watcher.start());
    for (const char* file : {"node_modules/x.md", "proj/.git/objects/ab", "inner/n.md",
                             "proj/.git/logs/HEAD", "proj/.git/HEAD", "docs/d.md"})
        f.write(file, "x");
    // The flush comes before the drain so that the events are already queued: next(0ms) does not
    // wait for late ones, and the checks for unseen paths would then pass merely because nothing
    // had arrived.
    watcher.flush();
    QSet<QString> paths;
    while (auto batch = watcher.next(0ms)) paths.unite(batch->paths);
    for (const char* seen : {"proj/.git/logs/HEAD", "proj/.git/HEAD", "docs/d.md"})
        EXPECT_TRUE(paths.contains(f.abs(seen))) << seen;
    for (const char* unseen : {"node_modules/x.md", "proj/.git/objects/ab", "inner/n.md"})
        EXPECT_FALSE(paths.contains(f.abs(unseen))) << unseen;
    watcher.stop();
    // Stopping a second time must be harmless, and the watcher must still count as finished after
    // it.
    watcher.stop();
    EXPECT_TRUE(watcher.finished());
}

// A submodule's git facts live under .git/modules: its HEAD and reflog are watched, its
// objects are not.
TEST(RootWatcher, WatchesTheGitFoldersOfSubmodules)
{
    ScanFixture f;
    for (const char* folder :
         {".git/modules/lib/logs", ".git/modules/lib/objects/ab", ".git/modules/lib/refs/heads"})
        QDir().mkpath(f.abs(folder));
    RootWatcher watcher(f.context(), IgnoreRules::defaultGlobal(), std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());
    for (const char* file : {".git/modules/lib/HEAD", ".git/modules/lib/logs/HEAD",
                             ".git/modules/lib/objects/ab/cd", ".git/modules/lib/refs/heads/x"})
        f.write(file, "x");
    watcher.flush();
    QSet<QString> paths;
    while (auto batch = watcher.next(0ms)) paths.unite(batch->paths);
    for (const char* seen : {".git/modules/lib/HEAD", ".git/modules/lib/logs/HEAD"})
        EXPECT_TRUE(paths.contains(f.abs(seen))) << seen;
    // Refs are left out like objects, even though refs/heads existed before the watcher started.
    for (const char* unseen : {".git/modules/lib/objects/ab/cd", ".git/modules/lib/refs/heads/x"})
        EXPECT_FALSE(paths.contains(f.abs(unseen))) << unseen;
    watcher.stop();
}

// New ignores take effect at once: a folder no longer ignored is watched, a newly ignored one
// is not.
TEST(RootWatcher, NewRulesWatchWhatTheyNowLetIn)
{
    ScanFixture f;
    for (const char* folder : {"drafts/deep", "docs"}) QDir().mkpath(f.abs(folder));
    RootContext ignoringDrafts = f.context();
    ignoringDrafts.config.ignore = {QStringLiteral("drafts")};
    RootWatcher watcher(ignoringDrafts, IgnoreRules::defaultGlobal(), std::nullopt, 0.05);
    ASSERT_TRUE(watcher.start());
    // Each call writes one file and drains every batch, so no path is left over for the next call
    // to find.
    const auto seen = [&](const char* file) {
        f.write(file, "x");
        watcher.flush();
        QSet<QString> paths;
        while (auto batch = watcher.next(0ms)) paths.unite(batch->paths);
        return paths.contains(f.abs(file));
    };
    EXPECT_FALSE(seen("drafts/deep/a.md"));
    EXPECT_TRUE(seen("docs/a.md"));

    RootContext ignoringDocs = f.context();
    ignoringDocs.config.ignore = {QStringLiteral("docs")};
    watcher.setRules(ignoringDocs, IgnoreRules::defaultGlobal());
    // drafts/deep existed before start() and was ignored then, so this holds only if setRules()
    // lets in nested folders that are already there, without a restart.
    EXPECT_TRUE(seen("drafts/deep/b.md"));
    EXPECT_FALSE(seen("docs/b.md"));
    watcher.stop();
}
