#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"

#include <QString>

#include <atomic>
#include <expected>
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

    // Runs `block` inside a read-only transaction. `block` takes a Database& and returns
    // std::expected<T, DatabaseError>.
    template <class Block>
    auto read(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>([&](Database& db) {
            return inTransaction(db, QStringLiteral("BEGIN DEFERRED TRANSACTION"), true, block);
        });
    }

    // Runs `block` as one transaction: committed when it succeeds, rolled back whole when it
    // fails.
    template <class Block>
    auto write(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>([&](Database& db) {
            return inTransaction(db, QStringLiteral("BEGIN IMMEDIATE TRANSACTION"), false, block);
        });
    }

    // Runs `block` with the connection and no transaction of its own (the migrator opens
    // one per migration).
    template <class Block>
    auto writeWithoutTransaction(Block&& block) -> std::invoke_result_t<Block, Database&>
    {
        return access<std::invoke_result_t<Block, Database&>>(
            [&](Database& db) { return block(db); });
    }

private:
    explicit DatabaseQueue(std::unique_ptr<Database> database) : database_(std::move(database)) {}

    static DatabaseError nestedAccessError();

    template <class Result, class Body>
    Result access(Body&& body)
    {
        if (owner_.load() == std::this_thread::get_id())
            return std::unexpected(nestedAccessError());
        std::lock_guard lock(mutex_);
        owner_.store(std::this_thread::get_id());
        Result result = body(*database_);
        owner_.store(std::thread::id());
        return result;
    }

    template <class Block>
    static auto inTransaction(Database& db, const QString& begin, bool readOnly, Block& block)
        -> std::invoke_result_t<Block, Database&>
    {
        using Result = std::invoke_result_t<Block, Database&>;
        if (auto started = db.execute(begin); !started) return std::unexpected(started.error());
        db.setReadOnly(readOnly);
        Result result = block(db);
        db.setReadOnly(false);
        if (!result) {
            if (db.inTransaction()) (void)db.execute(QStringLiteral("ROLLBACK TRANSACTION"));
            return result;
        }
        if (auto committed = db.execute(QStringLiteral("COMMIT TRANSACTION")); !committed) {
            if (db.inTransaction()) (void)db.execute(QStringLiteral("ROLLBACK TRANSACTION"));
            return std::unexpected(committed.error());
        }
        return result;
    }

    std::unique_ptr<Database> database_;
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace quorlen
