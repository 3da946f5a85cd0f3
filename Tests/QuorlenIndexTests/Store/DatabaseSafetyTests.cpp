#include "Store/Database.h"
#include "Store/DatabaseQueue.h"
#include "Store/Migrator.h"
#include "StoreTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quorlen;
using namespace quorlen::test;

namespace {

using Void = std::expected<void, DatabaseError>;

std::unique_ptr<DatabaseQueue> queueWithTable()
{
    auto queue = DatabaseQueue::openInMemory();
    EXPECT_TRUE(queue.has_value());
    if (!queue) return nullptr;
    execute(**queue, QStringLiteral("CREATE TABLE t (x INTEGER)"));
    return std::move(*queue);
}

// The connection as the next block finds it: whether it is still in a transaction or still
// refuses writes. Fails when the queue still takes this thread for its owner.
void expectConnectionRestored(DatabaseQueue& queue, const char* name)
{
    auto state = queue.writeWithoutTransaction(
        [](Database& db) -> std::expected<std::pair<bool, bool>, DatabaseError> {
            return std::pair{db.inTransaction(), db.isReadOnly()};
        });
    ASSERT_TRUE(state.has_value()) << name << ": " << state.error().description().toStdString();
    EXPECT_FALSE(state->first) << name << ": still in a transaction";
    EXPECT_FALSE(state->second) << name << ": still read-only";
}

}  // namespace

TEST(DatabaseQueueSafety, EveryWayOutOfABlockRestoresTheConnection)
{
    enum class End { throws, fails };
    struct Case {
        const char* name;
        bool read;
        End end;
    };
    const Case cases[] = {
        {"write block throws", false, End::throws},
        {"write block fails", false, End::fails},
        {"read block throws", true, End::throws},
        {"read block fails", true, End::fails},
    };
    for (const Case& c : cases) {
        auto queue = queueWithTable();
        ASSERT_NE(queue, nullptr);
        auto block = [&](Database& db) -> Void {
            if (!c.read) {
                if (auto done = db.execute(QStringLiteral("INSERT INTO t VALUES (1)")); !done)
                    return done;
            }
            if (c.end == End::throws) throw std::runtime_error("the block gave up");
            return std::unexpected(DatabaseError::decoding(QStringLiteral("the block failed")));
        };
        if (c.end == End::throws) {
            if (c.read)
                EXPECT_THROW((void)queue->read(block), std::runtime_error) << c.name;
            else
                EXPECT_THROW((void)queue->write(block), std::runtime_error) << c.name;
        } else {
            EXPECT_FALSE((c.read ? queue->read(block) : queue->write(block)).has_value()) << c.name;
        }
        expectConnectionRestored(*queue, c.name);
        EXPECT_TRUE(query(*queue, QStringLiteral("SELECT x FROM t")).empty()) << c.name;
        // Writing works again, through a fresh write block.
        EXPECT_TRUE(queue
                        ->write([](Database& db) {
                            return db.execute(QStringLiteral("INSERT INTO t VALUES (2)"));
                        })
                        .has_value())
            << c.name;
    }
}

TEST(DatabaseQueueSafety, MigrationThatThrowsIsRolledBackAndNotRecorded)
{
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("v1"), [](Database& db) -> Void {
        if (auto made = db.execute(QStringLiteral("CREATE TABLE made (x)")); !made) return made;
        throw std::runtime_error("the migration gave up");
    });
    auto queue = DatabaseQueue::openInMemory();
    ASSERT_TRUE(queue.has_value());
    EXPECT_THROW((void)migrator.migrate(**queue), std::runtime_error);
    expectConnectionRestored(**queue, "migration");
    EXPECT_TRUE(query(**queue, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'made'"))
                    .empty());
    EXPECT_TRUE(query(**queue, QStringLiteral("SELECT identifier FROM appliedMigration")).empty());
}

TEST(StatementLifetime, StatementsThatOutliveTheirDatabaseAreClosedNotDangling)
{
    auto database = Database::openInMemory();
    ASSERT_TRUE(database.has_value());
    // The cached statement, left in the middle of its rows, and a second one prepared for one
    // use because the cached one is busy.
    auto cached = (*database)->statement(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
    ASSERT_TRUE(cached.has_value());
    ASSERT_TRUE(cached->step().value_or(false));
    auto oneUse = (*database)->statement(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
    ASSERT_TRUE(oneUse.has_value());
    ASSERT_TRUE(oneUse->bind({}).has_value());

    database->reset();

    for (Statement* statement : {&*cached, &*oneUse}) {
        EXPECT_FALSE(statement->isOpen());
        auto stepped = statement->step();
        ASSERT_FALSE(stepped.has_value());
        EXPECT_EQ(stepped.error().kind, DatabaseError::Kind::misuse);
        EXPECT_FALSE(statement->bind({}).has_value());
        EXPECT_EQ(statement->columnCount(), 0);
        EXPECT_EQ(statement->column(0), SqlValue(nullptr));
        EXPECT_EQ(statement->sql(), QString());
    }
    // Ending them now touches no freed SQLite memory (the sanitizer build would say so).
    Statement moved = std::move(*cached);
    moved = std::move(*oneUse);
}

TEST(StatementLifetime, OneUseStatementsEndWithTheirObject)
{
    auto database = Database::openInMemory();
    ASSERT_TRUE(database.has_value());
    const QString sql = QStringLiteral("SELECT 1");
    auto cached = (*database)->statement(sql);
    ASSERT_TRUE(cached.has_value());
    for (int i = 0; i < 3; ++i) {
        auto oneUse = (*database)->statement(sql);
        ASSERT_TRUE(oneUse.has_value());
        EXPECT_TRUE(oneUse->step().value_or(false));
    }
    // Back in the cache, the statement is handed out again and reads from the start.
    cached = std::unexpected(DatabaseError{});
    auto again = (*database)->statement(sql);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->step().value_or(false));
    EXPECT_EQ(again->column(0), SqlValue(qint64(1)));
}

// A new database with a log runs its migrations committing without waiting for the disk, all
// but the last, whose commit carries them all there; whether they all run or one fails, the
// connection waits for the disk again afterwards, and what was committed reads back.
TEST(DatabaseQueueSafety, MigrationsWaitForTheDiskOnlyAtTheLast)
{
    const struct {
        const char* name;
        int failing;  // the migration that fails, or -1
        std::vector<qint64> levels;
        std::vector<SqlValues> applied;
    } cases[] = {
        {"all run",
         -1,
         {1, 1, 2},
         {{QStringLiteral("v0")}, {QStringLiteral("v1")}, {QStringLiteral("v2")}}},
        {"the second fails", 1, {1, 1}, {{QStringLiteral("v0")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index.sqlite"));
        std::vector<qint64> levels;
        Migrator migrator;
        for (int i = 0; i < 3; ++i) {
            migrator.registerMigration(QStringLiteral("v%1").arg(i), [&, i](Database& db) -> Void {
                auto level = db.statement(QStringLiteral("PRAGMA synchronous"));
                EXPECT_TRUE(level.has_value() && level->step().value_or(false));
                const SqlValue value = level->column(0);
                if (const auto* number = std::get_if<qint64>(&value)) levels.push_back(*number);
                if (i == c.failing)
                    return std::unexpected(DatabaseError::decoding(QStringLiteral("no")));
                return db.execute(QStringLiteral("CREATE TABLE t%1 (x)").arg(i));
            });
        }
        {
            auto opened = DatabaseQueue::open(path);
            ASSERT_TRUE(opened.has_value());
            EXPECT_EQ(migrator.migrate(**opened).has_value(), c.failing < 0);
            EXPECT_EQ(levels, c.levels);
            EXPECT_EQ(query(**opened, QStringLiteral("PRAGMA synchronous"))[0][0],
                      SqlValue(qint64(2)));  // FULL
        }
        auto reopened = DatabaseQueue::open(path);
        ASSERT_TRUE(reopened.has_value());
        EXPECT_EQ(query(**reopened,
                        QStringLiteral("SELECT identifier FROM appliedMigration ORDER BY rowid")),
                  c.applied);
    }
}

// A file database writes ahead to a log. Rows that can be made again are committed without
// waiting for the disk, and every other commit waits for it as before, whether the relaxed
// block succeeded or failed; either way what was committed reads back after reopening.
TEST(DatabaseQueueSafety, RederivableWritesRelaxOnlyTheirOwnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    {
        auto opened = DatabaseQueue::open(path);
        ASSERT_TRUE(opened.has_value());
        DatabaseQueue& queue = **opened;
        EXPECT_EQ(query(queue, QStringLiteral("PRAGMA journal_mode"))[0][0],
                  SqlValue(QStringLiteral("wal")));
        execute(queue, QStringLiteral("CREATE TABLE t (x INTEGER)"));
        for (const bool fails : {false, true}) {
            auto done = queue.writeRederivable([&](Database& db) -> Void {
                auto level = db.statement(QStringLiteral("PRAGMA synchronous"));
                EXPECT_TRUE(level.has_value() && level->step().value_or(false));
                EXPECT_EQ(level->column(0), SqlValue(qint64(1)));  // NORMAL
                if (auto added = db.execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                                            {qint64(fails ? 2 : 1)});
                    !added)
                    return added;
                if (fails) return std::unexpected(DatabaseError::decoding(QStringLiteral("no")));
                return {};
            });
            EXPECT_EQ(done.has_value(), !fails);
            EXPECT_EQ(query(queue, QStringLiteral("PRAGMA synchronous"))[0][0],
                      SqlValue(qint64(2)));  // FULL
        }
    }
    auto reopened = DatabaseQueue::open(path);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(query(**reopened, QStringLiteral("SELECT x FROM t")),
              (std::vector<SqlValues>{{qint64(1)}}));
}

// Held checkpoints leave what many commits wrote in the log, so the database file does not grow
// until the holder copies it; without the hold SQLite copies it on its own as the log grows.
TEST(DatabaseQueueSafety, HeldCheckpointsWaitForTheHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.sqlite"));
    auto opened = DatabaseQueue::open(path);
    ASSERT_TRUE(opened.has_value());
    DatabaseQueue& queue = **opened;
    execute(queue, QStringLiteral("CREATE TABLE t (x BLOB)"));
    ASSERT_TRUE(queue.checkpoint().has_value());
    // Twice SQLite's own bound on the log over a few commits: a new index has pages of 16 kB,
    // and each row fills one.
    constexpr qint64 rowBytes = 16000;
    auto fill = [&] {
        for (int commit = 0; commit < 4; ++commit) {
            auto done = queue.writeRederivable([&](Database& db) -> Void {
                for (int row = 0; row < DatabaseQueue::defaultLogPages / 2; ++row) {
                    if (auto added = db.execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                                                {QByteArray(rowBytes, 'x')});
                        !added)
                        return added;
                }
                return {};
            });
            ASSERT_TRUE(done.has_value());
        }
    };
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        ASSERT_TRUE(queue.holdCheckpoints(held).has_value());
        const qint64 before = QFileInfo(path).size();
        fill();
        const qint64 after = QFileInfo(path).size();
        if (held) {
            EXPECT_EQ(after, before);
            ASSERT_TRUE(queue.checkpoint().has_value());
            EXPECT_GT(QFileInfo(path).size(), before + 3 * 500 * rowBytes);
        } else {
            EXPECT_GT(after, before + 2 * 500 * rowBytes);
        }
    }
}

// A long statement ends early once the connection's stop says so, the same connection runs
// statements to their end again once the stop is taken away, and a stop never asked for true
// changes nothing.
TEST(DatabaseInterrupt, ALongReadEndsOnceTheStopSaysSo)
{
    auto database = Database::openInMemory();
    ASSERT_TRUE(database.has_value());
    // A count to a hundred thousand: far more steps of SQLite's machine than a stop is asked after.
    const QString count = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "SELECT count(*) FROM n");
    const auto runs = [&]() -> std::expected<SqlValue, DatabaseError> {
        auto statement = (*database)->statement(count);
        if (!statement) return std::unexpected(statement.error());
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        return statement->column(0);
    };
    struct Case {
        const char* name;
        int trueFromAsk;  // 0: never
        bool ends;
    };
    for (const Case& c : {Case{"stopped at the third ask", 3, false},
                          Case{"stopped at once", 1, false}, Case{"never stopped", 0, true}}) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        (*database)->interruptWhen([&] { return ++asked == c.trueFromAsk; });
        const auto cut = runs();
        EXPECT_EQ(cut.has_value(), c.ends);
        if (c.ends) {
            EXPECT_EQ(*cut, SqlValue(qint64(100000)));
            EXPECT_GT(asked, 0);
        } else {
            EXPECT_EQ(asked, c.trueFromAsk);
        }
        (*database)->interruptWhen({});
        const auto whole = runs();
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(*whole, SqlValue(qint64(100000)));
    }
}
