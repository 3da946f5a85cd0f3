#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"
#include "Store/Statement.h"

#include <QString>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorlen {

// One SQLite connection. It is not thread-safe by itself: `DatabaseQueue` hands it to one
// block at a time. Statements are prepared once per SQL text and kept for reuse. Closing
// finalizes every statement it prepared first, cached or not and whether or not a Statement
// object still holds it, and logs a close that SQLite refuses.
class Database {
public:
    // Opens (creating when missing) the database file at `path`, with SQLite's defaults.
    static std::expected<std::unique_ptr<Database>, DatabaseError> open(const QString& path);
    // A private database in memory; it ends with this object.
    static std::expected<std::unique_ptr<Database>, DatabaseError> openInMemory();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // A cached prepared statement for `sql`. When the cached one is already in use (a
    // statement run while another with the same text is stepping), a fresh one is prepared.
    // Inside a read block, a statement that would write is refused.
    std::expected<Statement, DatabaseError> statement(const QString& sql);
    // Prepares, binds and runs `sql` to completion.
    std::expected<void, DatabaseError> execute(const QString& sql, const SqlValues& arguments = {});

    qint64 lastInsertRowID() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    bool inTransaction() const;

    // While `stop` is set, a statement running on this connection is asked every few thousand
    // steps of SQLite's machine whether to go on, and ends with an interrupted error once
    // `stop` says no more. None lets every statement run to its end again.
    void interruptWhen(std::function<bool()> stop);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    explicit Database(sqlite3* connection);
    static std::expected<std::unique_ptr<Database>, DatabaseError> openPath(const QByteArray& path);
    std::expected<sqlite3_stmt*, DatabaseError> prepare(const QString& sql);
    std::expected<Statement, DatabaseError> checked(Statement statement, const QString& sql) const;
    void close();
    static int progress(void* database);

    sqlite3* m_connection = nullptr;
    std::function<bool()> m_stop;
    std::map<QString, std::shared_ptr<Statement::Slot>> m_cache;
    // Statements prepared for one use while the cached one was busy; expired ones are pruned.
    std::vector<std::weak_ptr<Statement::Slot>> m_oneUse;
    bool m_readOnly = false;
};

}  // namespace quorlen
