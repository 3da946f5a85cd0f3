#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorlen {

class Database;

// A prepared statement, owned for the length of one use. A statement taken from the
// connection's cache goes back to it (reset, bindings cleared) when this object ends; one
// prepared just for this use is finalized. Values reach SQLite through binding only.
//
// The connection finalizes every statement it prepared before it closes, so an object that
// outlives its database holds a closed statement: it steps and binds to a misuse error and
// reads no columns, instead of touching freed SQLite memory.
class Statement {
public:
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept = default;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Binds the values to the parameters 1, 2, 3 ... in order; the count must match.
    std::expected<void, DatabaseError> bind(const SqlValues& values);
    // Binds one parameter (numbered from 1).
    std::expected<void, DatabaseError> bind(int position, const SqlValue& value);
    // Binds UTF-8 text, or bytes, that the caller keeps unchanged until the statement is bound
    // again or given back: nothing is copied.
    std::expected<void, DatabaseError> bindHeldText(int position, QByteArrayView utf8);
    std::expected<void, DatabaseError> bindHeldBytes(int position, QByteArrayView bytes);
    // Binds as bind(values) does without SQLite copying a text or bytes: `values` stay
    // unchanged until the statement is bound again or given back, and so does `utf8`, which
    // takes the UTF-8 of each text.
    std::expected<void, DatabaseError> bindHeld(const SqlValues& values,
                                                std::vector<QByteArray>& utf8);
    // The same for one row of a statement that takes several: `values` go to the parameters
    // `first`, `first` + 1 ... and the UTF-8 of their texts is added to `utf8`.
    std::expected<void, DatabaseError> bindHeldFrom(int first, const SqlValues& values,
                                                    std::vector<QByteArray>& utf8);
    // Makes a statement that was stepped ready to be bound and stepped again.
    void reset();
    // Runs one step: true when a row is ready, false when the statement is done.
    std::expected<bool, DatabaseError> step();
    // Steps until the statement is done, ignoring any rows.
    std::expected<void, DatabaseError> run();

    int columnCount() const;
    QString columnName(int index) const;
    // The index of the result column with this name, or -1.
    int columnIndex(QStringView name) const;
    SqlValue column(int index) const;
    // The UTF-8 bytes of a text column, valid until the next step; none for any other kind of
    // value. Lets a reader compare a text with the previous row's before making a string of it.
    std::optional<QByteArrayView> columnText(int index) const;
    // The bytes of a blob column, valid until the next step; none for any other kind of value.
    // Lets a reader decode a blob without copying it first.
    std::optional<QByteArrayView> columnBlob(int index) const;
    // Whether the column holds NULL.
    bool columnIsNull(int index) const;

    bool isReadOnly() const;
    QString sql() const;
    // False once the database has closed (or for a moved-from object).
    bool isOpen() const;

private:
    friend class Database;
    // A prepared statement as its connection tracks it; shared by the connection and the
    // Statement using it, so either may end first. Closing the connection finalizes it and
    // clears both pointers.
    struct Slot {
        sqlite3* connection = nullptr;
        sqlite3_stmt* statement = nullptr;
        bool cached = false;  // kept for reuse by the connection; otherwise finalized after one use
        bool inUse = false;
    };
    explicit Statement(std::shared_ptr<Slot> slot);
    // Finalizes the slot's statement once; the closed slot keeps no pointers.
    static void finalize(Slot& slot);
    sqlite3_stmt* handle() const;
    DatabaseError lastError() const;
    DatabaseError closedError() const;
    // The number of parameters, when `values` has one value for each.
    std::expected<int, DatabaseError> parameterCount(const SqlValues& values) const;
    void release();

    std::shared_ptr<Slot> m_slot;
    // The result columns' names, read once per use (a row's readers ask for every column by
    // name), whether each is the first column of its name, and where the next lookup starts:
    // readers ask for the columns in order.
    mutable std::vector<QString> m_names;
    mutable std::vector<bool> m_firstOfName;
    mutable int m_nextColumn = 0;
};

}  // namespace quorlen
