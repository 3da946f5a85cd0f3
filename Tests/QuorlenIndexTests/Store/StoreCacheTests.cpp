#include "Store/ConnectionCache.h"
#include "Store/Store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The connection's cache size as SQLite reports it (pages, or KB when negative).
std::optional<qint64> cacheSize(Store& store)
{
    auto read =
        store.db().read([](Database& db) -> std::expected<std::optional<qint64>, DatabaseError> {
            return ConnectionCache::size(db);
        });
    return read ? *read : std::nullopt;
}

}  // namespace

// The index's own connection keeps a small cache between walks, and the reads that pass every
// file row through it (a folder's stamps, its paths) run past it: each leaves it as it was,
// for the saves that follow.
TEST(StoreCache, ScansOfEveryFileRowLeaveTheSmallCacheAsItWas)
{
    QTemporaryDir dir;
    auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")));
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    EXPECT_EQ(cacheSize(**store), ConnectionCache::everyday);
    const auto stamps = (*store)->fileStamps(QStringLiteral("r"));
    ASSERT_TRUE(stamps.has_value());
    EXPECT_TRUE(stamps->isEmpty());
    EXPECT_EQ(cacheSize(**store), ConnectionCache::everyday);
    const auto paths = (*store)->filePaths(QStringLiteral("r"));
    ASSERT_TRUE(paths.has_value());
    EXPECT_TRUE(paths->isEmpty());
    EXPECT_EQ(cacheSize(**store), ConnectionCache::everyday);
}
