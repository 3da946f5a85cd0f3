#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"

#include <QString>

#include <expected>

struct sqlite3;
struct sqlite3_stmt;

namespace quorlen {

class Database;

// A prepared statement, owned for the length of one use. A statement taken from the
// connection's cache goes back to it (reset, bindings cleared) when this object ends; one
// prepared just for this use is finalized. Values reach SQLite through binding only.
class Statement {
public:
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Binds the values to the parameters 1, 2, 3 ... in order; the count must match.
    std::expected<void, DatabaseError> bind(const SqlValues& values);
    // Runs one step: true when a row is ready, false when the statement is done.
    std::expected<bool, DatabaseError> step();
    // Steps until the statement is done, ignoring any rows.
    std::expected<void, DatabaseError> run();

    int columnCount() const;
    QString columnName(int index) const;
    // The index of the result column with this name, or -1.
    int columnIndex(QStringView name) const;
    SqlValue column(int index) const;

    bool isReadOnly() const;
    QString sql() const;

private:
    friend class Database;
    struct CacheSlot {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    Statement(sqlite3* connection, sqlite3_stmt* statement, CacheSlot* slot);
    DatabaseError lastError() const;
    void release();

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    CacheSlot* slot_ = nullptr;  // null for a statement that is not cached
};

}  // namespace quorlen
