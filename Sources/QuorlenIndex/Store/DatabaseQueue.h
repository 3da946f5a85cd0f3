#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"
#include "Store/Transaction.h"

#include <QScopeGuard>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace quorlen {

// The one connection of the index database, handed to one block at a time. Blocks from
// other threads wait their turn; a block that asks for the queue again from inside its own
// access is refused with a misuse error instead of deadlocking.
class DatabaseQueue {
public:
    static std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> open(const QString& path);
    static std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> openInMemory();
    // Another connection to the same file, for reading on another thread while this one is
    // busy; none for a database in memory or one without a write-ahead log (whose readers
    // would wait for each other's locks).
    std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> openReader() const;

    // Runs `block` inside a read-only transaction. `block` takes a Database& and returns
    // std::expected<T, DatabaseError>.
    template <class Block>
    auto read(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>(
            [&](Database& db) { return inTransaction(db, Transaction::Mode::read, block); });
    }

    // Runs `block` as one transaction: committed when it succeeds, rolled back whole when it
    // fails.
    template <class Block>
    auto write(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>(
            [&](Database& db) { return inTransaction(db, Transaction::Mode::write, block); });
    }

    // The same for rows that can be made again from the files they describe (what a walk or
    // a change batch saves): the commit is not waited onto the disk. A crash of the program
    // loses none of it and a power cut at worst the last few such blocks, never the
    // database's consistency; the next durable commit carries them to the disk along with
    // itself, as the log is written in order.
    template <class Block>
    auto writeRederivable(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        using Result = std::invoke_result_t<Block, Database&>;
        return access<Result>([&](Database& db) -> Result {
            if (!m_relaxedSync) return inTransaction(db, Transaction::Mode::write, block);
            if (auto relaxed = db.execute(QStringLiteral("PRAGMA synchronous = NORMAL")); !relaxed)
                return std::unexpected(relaxed.error());
            auto result = inTransaction(db, Transaction::Mode::write, block);
            auto restored = db.execute(QStringLiteral("PRAGMA synchronous = FULL"));
            if (result && !restored) return std::unexpected(restored.error());
            return result;
        });
    }

    // While held, commits no longer copy the log back into the database file at every few
    // megabytes (a copy that waits for the disk twice) but only past `deferredLogPages`; the
    // holder then copies it once with `checkpoint()`, after what it was doing is announced.
    // Nothing changes for a database without a log.
    std::expected<void, DatabaseError> holdCheckpoints(bool held)
    {
        if (!m_relaxedSync) return {};
        return access<std::expected<void, DatabaseError>>([&](Database& db) {
            return db.execute(QStringLiteral("PRAGMA wal_autocheckpoint = %1")
                                  .arg(held ? deferredLogPages : defaultLogPages));
        });
    }
    // Copies what the log holds back into the database file, without waiting for readers.
    std::expected<void, DatabaseError> checkpoint()
    {
        if (!m_relaxedSync) return {};
        return access<std::expected<void, DatabaseError>>([](Database& db) {
            auto statement = db.statement(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            if (!statement)
                return std::expected<void, DatabaseError>(std::unexpected(statement.error()));
            return statement->run();
        });
    }
    // Statements on this connection end early once `stop` says so (`Database::interruptWhen`);
    // none lets them run to their end again.
    void interruptWhen(std::function<bool()> stop)
    {
        (void)access<std::expected<void, DatabaseError>>(
            [&](Database& db) -> std::expected<void, DatabaseError> {
                db.interruptWhen(std::move(stop));
                return {};
            });
    }
    // SQLite's own bound on the log between copies, and the one while they are held back.
    static constexpr int defaultLogPages = 1000;
    static constexpr int deferredLogPages = 16384;

    // Runs `block` with the connection and no transaction of its own (the migrator opens
    // one per migration).
    template <class Block>
    auto writeWithoutTransaction(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>(
            [&](Database& db) { return block(db); });
    }

private:
    DatabaseQueue(std::unique_ptr<Database> database, bool relaxedSync)
        : m_database(std::move(database)), m_relaxedSync(relaxedSync)
    {
    }

    static DatabaseError nestedAccessError();

    // Hands the connection to `body` on this thread alone. The owner mark (which catches a
    // nested access) is cleared however `body` ends, an exception included.
    template <class Result, class Body>
    Result access(Body&& body)
    {
        if (m_owner.load() == std::this_thread::get_id())
            return std::unexpected(nestedAccessError());
        std::lock_guard lock(m_mutex);
        m_owner.store(std::this_thread::get_id());
        const auto clearOwner = qScopeGuard([this] { m_owner.store(std::thread::id()); });
        return body(*m_database);
    }

    // Runs `block` in a transaction that is committed when it succeeds and rolled back on any
    // other way out (see Transaction).
    template <class Block>
    static auto inTransaction(Database& db, Transaction::Mode mode, Block& block)
        -> std::invoke_result_t<Block, Database&>
    {
        Transaction transaction(db);
        if (auto begun = transaction.begin(mode); !begun) return std::unexpected(begun.error());
        auto result = block(db);
        if (!result) return result;
        if (auto committed = transaction.commit(); !committed)
            return std::unexpected(committed.error());
        return result;
    }

    std::unique_ptr<Database> m_database;
    // The file, when other connections can read it beside this one; empty otherwise.
    QString m_path;
    // Whether the connection writes ahead to a log, so a commit can skip waiting for the disk
    // without putting the database's consistency at risk.
    bool m_relaxedSync = false;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};
}  // namespace quorlen
