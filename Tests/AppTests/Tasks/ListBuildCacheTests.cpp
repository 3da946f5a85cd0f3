#include "Tasks/ListBuildCache.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace quorlen;

namespace {

// Where each build was freed.
struct Frees {
    std::atomic<int> here{0};
    std::atomic<int> elsewhere{0};
};

// A build of the scope of all tasks with the search and refresh given, that counts where it
// is freed.
ListBuildCache::Shared built(Frees& frees, const QString& search, qint64 refresh,
                             quint64 generation, qint64 asked, size_t bytes = 0)
{
    auto* made = new BuiltList;
    made->bytes = bytes;
    made->request.scope = TaskList::Scope::all();
    made->request.search = SearchQuery(search);
    made->request.refresh = refresh;
    made->generation = generation;
    made->asked = asked;
    QThread* owner = QThread::currentThread();
    return ListBuildCache::Shared(made, [&frees, owner](const BuiltList* gone) {
        ++(QThread::currentThread() == owner ? frees.here : frees.elsewhere);
        delete gone;
    });
}

}  // namespace

TEST(ListBuildCacheTest, BuildsLetGoOfAreFreedOnThePoolAndTheKeptOnesStillAnswer)
{
    Frees frees;
    ListBuildCache cache;
    // The cap of the recent builds pushes the oldest searches out; their view's newest stays.
    for (qint64 n = 0; n < qint64(ListBuildCache::recentCount) + 2; ++n)
        cache.store(built(frees, QStringLiteral("word%1").arg(n), 1, 1, n + 1));
    EXPECT_EQ(cache.recentSize(), ListBuildCache::recentCount);
    auto newest = built(frees, QStringLiteral("word9"), 1, 1, 0);
    ASSERT_TRUE(cache.latest(newest->request));
    EXPECT_EQ(cache.latest(newest->request)->asked, qint64(ListBuildCache::recentCount) + 2);
    EXPECT_TRUE(cache.find(newest->request, 1)) << "the newest is found";
    EXPECT_FALSE(cache.find(built(frees, QStringLiteral("word0"), 1, 1, 0)->request, 1))
        << "pushed out";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frees.elsewhere == 2; }));

    // A build of a new refresh leaves every recent one of the refresh before.
    cache.store(built(frees, QStringLiteral("later"), 2, 2, 20));
    EXPECT_EQ(cache.recentSize(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frees.elsewhere == 2 + 8; }));

    cache.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frees.elsewhere == 2 + 8 + 1; }));
    newest.reset();
    // Only the stand-ins the test made for its lookups were freed here.
    EXPECT_EQ(frees.here, 2);
}

// Builds of every task of a large workspace weigh tens of megabytes each: the recent ones no view
// shows as its newest are kept within a size, the most recently used first, and the ones let go
// of are freed on the pool; a view's newest stays whatever it weighs.
TEST(ListBuildCacheTest, TheRecentBuildsAreKeptWithinASizeAndEachViewsNewestStays)
{
    Frees frees;
    ListBuildCache cache;
    const size_t tenth = ListBuildCache::recentBytes / 10;
    struct Step {
        const char* search;
        size_t bytes;
        size_t recent;  // builds kept among the recent ones after it
        int freed;      // builds freed on the pool so far
    };
    // One view (every task) typed into: each key's build becomes the view's newest, and the
    // key before it is held by the recent ones alone.
    const Step steps[] = {
        {"d", 4 * tenth, 1, 0},
        {"de", 4 * tenth, 2, 0},
        {"dep", 4 * tenth, 3, 0},
        {"depl", 4 * tenth, 3, 1},
        {"deplo", 20 * tenth, 3, 2},
        // Too large to keep once it is not the view's newest: it goes as the next comes.
        {"deploy", tenth, 3, 3},
    };
    for (qint64 n = 0; n < qint64(std::size(steps)); ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(step.search);
        cache.store(built(frees, QString::fromLatin1(step.search), 1, 1, n + 1, step.bytes));
        EXPECT_EQ(cache.recentSize(), step.recent);
        EXPECT_LE(cache.recentOnlyBytes(), ListBuildCache::recentBytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frees.elsewhere == step.freed; }));
    }
    auto asked = [&](const char* search) {
        return cache.find(built(frees, QString::fromLatin1(search), 1, 1, 0)->request, 1) !=
               nullptr;
    };
    EXPECT_TRUE(asked("deploy")) << "the view's newest";
    EXPECT_TRUE(asked("dep")) << "recent and small enough";
    EXPECT_FALSE(asked("deplo")) << "too large among the recent ones";
    EXPECT_FALSE(asked("d"));
    EXPECT_EQ(frees.here, 4) << "only the stand-ins of the lookups were freed here";
}
