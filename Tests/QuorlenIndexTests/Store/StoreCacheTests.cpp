#include "Store/Store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The connection's cache size as SQLite reports it (pages, or KB when negative).
std::optional<qint64> cacheSize(Store& store)
{
    auto read = store.db().read([](Database& db) -> std::expected<qint64, DatabaseError> {
        auto statement = db.statement(QStringLiteral("PRAGMA cache_size"));
        if (!statement) return std::unexpected(statement.error());
        if (auto stepped = statement->step(); !stepped) return std::unexpected(stepped.error());
        const SqlValue value = statement->column(0);
        const qint64* size = std::get_if<qint64>(&value);
        return size ? *size : 0;
    });
    if (!read) return std::nullopt;
    return *read;
}

}  // namespace

// A folder's stamps are read past the connection's large cache, which is as large as before
// once they are read, for the saves that follow.
TEST(StoreCache, ReadingAFoldersStampsLeavesTheCacheSizeAsItWas)
{
    QTemporaryDir dir;
    auto store = Store::open(dir.filePath(QStringLiteral("index.sqlite")));
    ASSERT_TRUE(store.has_value()) << store.error().description().toStdString();
    const std::optional<qint64> before = cacheSize(**store);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before, -16384);
    const auto stamps = (*store)->fileStamps(QStringLiteral("r"));
    ASSERT_TRUE(stamps.has_value());
    EXPECT_TRUE(stamps->isEmpty());
    EXPECT_EQ(cacheSize(**store), before);
}
