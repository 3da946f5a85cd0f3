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
                             quint64 generation, qint64 asked)
{
    auto* made = new BuiltList;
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
