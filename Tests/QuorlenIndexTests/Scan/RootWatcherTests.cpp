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
    RootWatcher watcher(f.context({f.abs("inner")}), IgnoreRules::defaultGlobal(), std::nullopt,
                        0.05);
    ASSERT_TRUE(watcher.start());
    for (const char* file : {"node_modules/x.md", "proj/.git/objects/ab", "inner/n.md",
                             "proj/.git/logs/HEAD", "proj/.git/HEAD", "docs/d.md"})
        f.write(file, "x");
    watcher.flush();
    QSet<QString> paths;
    while (auto batch = watcher.next(0ms)) paths.unite(batch->paths);
    for (const char* seen : {"proj/.git/logs/HEAD", "proj/.git/HEAD", "docs/d.md"})
        EXPECT_TRUE(paths.contains(f.abs(seen))) << seen;
    for (const char* unseen : {"node_modules/x.md", "proj/.git/objects/ab", "inner/n.md"})
        EXPECT_FALSE(paths.contains(f.abs(unseen))) << unseen;
    watcher.stop();
    watcher.stop();
    EXPECT_TRUE(watcher.finished());
}
