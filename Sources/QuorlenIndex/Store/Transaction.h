#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"

#include <expected>

namespace quorlen {

// One transaction on a connection that ends on every path: `commit()` keeps its work; ending
// the object first (a failed step, an early return, an exception thrown by the code inside)
// rolls it back. A read transaction makes the connection refuse writes until it ends, and the
// connection's read-only flag is put back as it was either way.
class Transaction {
public:
    enum class Mode {
        read,   // BEGIN DEFERRED, writes refused
        write,  // BEGIN IMMEDIATE: takes the write lock at once
    };

    explicit Transaction(Database& db) : m_db(db) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    std::expected<void, DatabaseError> begin(Mode mode);
    // Commits; a commit that fails is rolled back and its error returned.
    std::expected<void, DatabaseError> commit();

private:
    void end();

    Database& m_db;
    bool m_open = false;
    bool m_wasReadOnly = false;
};

}  // namespace quorlen
