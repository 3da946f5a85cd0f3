/*
 * Wraps a prepared SQLite statement: values are bound to its parameters, it is stepped row by row,
 * and the current row's columns are read by index. The SQLite handle lives in a shared slot, and
 * once that slot is finalized `handle()` gives null, so the methods check it on each call and
 * report a closed database or a neutral result. The usual order is bind, step until false, then
 * reset, since SQLite refuses new bindings on a statement that has been stepped and not reset. On
 * destruction a cached statement is readied for its next user and any other is finalized.
 */
#include "Store/Statement.h"

#include "Store/IndexLog.h"
#include "Store/Row.h"

#include <QAnyStringView>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace quorlen {

// `slot` must not be null. It stays marked as in use until `release()` or `finalize()` clears the
// mark.
Statement::Statement(std::shared_ptr<Slot> slot) : m_slot(std::move(slot))
{
    m_slot->inUse = true;
}

// The statement held so far is released first. The saved column names and the reading position
// move along with the slot, as they describe that statement's columns.
Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test, assigning to itself would release the very statement that is to be kept.
    if (this != &other) {
        release();
        m_slot = std::move(other.m_slot);
        m_names = std::move(other.m_names);
        m_firstOfName = std::move(other.m_firstOfName);
        m_nextColumn = other.m_nextColumn;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

// Clears the slot's pointers, so whoever still shares the slot finds no handle instead of a
// dangling one. A second call does nothing.
void Statement::finalize(Slot& slot)
{
    if (!slot.statement) return;
    // SQLite repeats the last step's error here; that error was already returned from step().
    if (const int rc = sqlite3_finalize(slot.statement); rc != SQLITE_OK)
        qCDebug(lcIndex) << "finalize after a failed step:" << sqlite3_errstr(rc);
    slot.statement = nullptr;
    slot.connection = nullptr;
    slot.inUse = false;
}

void Statement::release()
{
    // Emptying `m_slot` first makes a second release harmless, while the local pointer keeps the
    // slot alive to the end of this function.
    const std::shared_ptr<Slot> slot = std::exchange(m_slot, nullptr);
    if (!slot || !slot->statement) return;  // moved from, or its database already closed
    if (slot->cached) {
        // A reset alone keeps the bindings. Clearing them keeps old values from the next user and
        // drops pointers to memory that the held binds left with the caller.
        sqlite3_reset(slot->statement);
        sqlite3_clear_bindings(slot->statement);
        slot->inUse = false;
    } else {
        finalize(*slot);
    }
}

sqlite3_stmt* Statement::handle() const
{
    return m_slot ? m_slot->statement : nullptr;
}

bool Statement::isOpen() const
{
    return handle() != nullptr;
}

// SQLite keeps one error state per connection, so this must be called right after the failing
// call, before another one replaces it. The slot must still be open: callers test `handle()`
// first.
DatabaseError Statement::lastError() const
{
    return DatabaseError::sqlite(sqlite3_extended_errcode(m_slot->connection),
                                 QString::fromUtf8(sqlite3_errmsg(m_slot->connection)), sql());
}

// Built without the connection or the SQL text, because the slot may be gone.
DatabaseError Statement::closedError() const
{
    return DatabaseError{
        DatabaseError::Kind::misuse, SQLITE_MISUSE, QStringLiteral("The database is closed"), {}};
}

// The match must be exact: with three parameters and two values the result is "Expected 3
// arguments, got 2". Otherwise a parameter left out would silently keep its earlier value or be
// NULL.
std::expected<int, DatabaseError> Statement::parameterCount(const SqlValues& values) const
{
    sqlite3_stmt* statement = handle();
    if (!statement) return std::unexpected(closedError());
    const int count = sqlite3_bind_parameter_count(statement);
    if (count != int(values.size())) {
        return std::unexpected(DatabaseError{
            DatabaseError::Kind::misuse, SQLITE_RANGE,
            QStringLiteral("Expected %1 arguments, got %2").arg(count).arg(values.size()), sql()});
    }
    return count;
}

std::expected<void, DatabaseError> Statement::bind(const SqlValues& values)
{
    const auto count = parameterCount(values);
    if (!count) return std::unexpected(count.error());
    for (int i = 0; i < *count; ++i) {
        // SQLite counts parameters from 1, so `values[0]` goes to position 1.
        if (auto bound = bind(i + 1, values[std::size_t(i)]); !bound) return bound;
    }
    return {};
}

// Binds texts and blobs without SQLite copying them: `values` and `utf8` must stay unchanged until
// the statement has run or is bound anew. Clearing `utf8` frees the buffers of an earlier call, so
// the run that used them must be over.
std::expected<void, DatabaseError> Statement::bindHeld(const SqlValues& values,
                                                       std::vector<QByteArray>& utf8)
{
    const auto count = parameterCount(values);
    if (!count) return std::unexpected(count.error());
    utf8.clear();
    utf8.reserve(values.size());
    return bindHeldFrom(1, values, utf8);
}

// Adds to `utf8` without clearing it, so several calls can fill one statement: with 6 values a
// row, the rows start at positions 1, 7 and 13. The number of values is not compared with the
// parameters here; SQLite reports a position out of range.
std::expected<void, DatabaseError> Statement::bindHeldFrom(int first, const SqlValues& values,
                                                           std::vector<QByteArray>& utf8)
{
    for (int i = 0; i < int(values.size()); ++i) {
        const SqlValue& value = values[std::size_t(i)];
        const int position = first + i;
        std::expected<void, DatabaseError> bound;
        // A moved QByteArray keeps its bytes where they were, so `utf8` may grow meanwhile.
        if (const auto* text = std::get_if<QString>(&value)) {
            utf8.push_back(text->toUtf8());
            bound = bindHeldText(position, utf8.back());
        } else if (const auto* bytes = std::get_if<QByteArray>(&value)) {
            bound = bindHeldBytes(position, *bytes);
        } else {
            // NULL and numbers are stored in the statement itself, so nothing has to be held for
            // them.
            bound = bind(position, value);
        }
        if (!bound) return bound;
    }
    return {};
}

std::expected<void, DatabaseError> Statement::bind(int position, const SqlValue& value)
{
    sqlite3_stmt* statement = handle();
    if (!statement) return std::unexpected(closedError());
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(statement, position);
    } else if (const auto* integer = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(statement, position, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(statement, position, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
        // `SQLITE_TRANSIENT` makes SQLite copy the bytes before the call returns, which is needed
        // as `utf8` ends with this block.
        const QByteArray utf8 = text->toUtf8();
        rc = sqlite3_bind_text64(statement, position, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* bytes = std::get_if<QByteArray>(&value)) {
        // An empty blob must stay a blob: binding a null pointer would store NULL.
        rc = bytes->isEmpty()
                 ? sqlite3_bind_zeroblob(statement, position, 0)
                 : sqlite3_bind_blob64(statement, position, bytes->constData(),
                                       sqlite3_uint64(bytes->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return std::unexpected(lastError());
    return {};
}

// `SQLITE_STATIC` makes SQLite keep the pointer itself, so the bytes must outlive the binding.
std::expected<void, DatabaseError> Statement::bindHeldText(int position, QByteArrayView utf8)
{
    sqlite3_stmt* statement = handle();
    if (!statement) return std::unexpected(closedError());
    // An empty text must stay a text: a null pointer would store NULL.
    const char* data = utf8.isEmpty() ? "" : utf8.data();
    if (sqlite3_bind_text64(statement, position, data, sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                            SQLITE_UTF8) != SQLITE_OK)
        return std::unexpected(lastError());
    return {};
}

// As with texts, the caller keeps the bytes alive. An empty blob is bound as a zero-length one, so
// it does not turn into NULL.
std::expected<void, DatabaseError> Statement::bindHeldBytes(int position, QByteArrayView bytes)
{
    sqlite3_stmt* statement = handle();
    if (!statement) return std::unexpected(closedError());
    const int rc = bytes.isEmpty()
                       ? sqlite3_bind_zeroblob(statement, position, 0)
                       : sqlite3_bind_blob64(statement, position, bytes.data(),
                                             sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) return std::unexpected(lastError());
    return {};
}

// Makes the statement ready to be bound and run again; the values bound so far stay.
void Statement::reset()
{
    if (sqlite3_stmt* statement = handle()) sqlite3_reset(statement);
}

// True means a row is ready to read, false that the statement has finished. Finishing does not
// reset it, so call `reset()` before binding new values.
std::expected<bool, DatabaseError> Statement::step()
{
    sqlite3_stmt* statement = handle();
    if (!statement) return std::unexpected(closedError());
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    DatabaseError error = lastError();
    // Reset so a cached statement is usable again; the error above is already taken.
    sqlite3_reset(statement);
    return std::unexpected(std::move(error));
}

// Steps to the end and ignores the rows, so a statement that returns some still completes. After
// success the caller resets it, as `RowBatch` does.
std::expected<void, DatabaseError> Statement::run()
{
    return forEachRow(*this, [](const Row&) {});
}

int Statement::columnCount() const
{
    sqlite3_stmt* statement = handle();
    return statement ? sqlite3_column_count(statement) : 0;
}

QString Statement::columnName(int index) const
{
    sqlite3_stmt* statement = handle();
    return statement ? QString::fromUtf8(sqlite3_column_name(statement, index)) : QString();
}

// Finds a column by its exact name, case included, or gives -1. Though const, it updates the saved
// names and the reading position. Reading `id`, `path`, `size` in that order takes one comparison
// of names for each once `id` is found.
int Statement::columnIndex(QStringView name) const
{
    const int count = columnCount();
    // The names are read on the first call and again if the number of columns differs. A closed
    // statement counts 0 columns, so the loop below never uses its null handle.
    if (int(m_names.size()) != count) {
        sqlite3_stmt* statement = handle();
        m_names.clear();
        m_firstOfName.clear();
        for (int i = 0; i < count; ++i) {
            QString column = QString::fromUtf8(sqlite3_column_name(statement, i));
            // Two columns may both be called `id`, as in a join. Only the first is marked, so the
            // shortcuts below pass over the second and agree with the full search.
            m_firstOfName.push_back(std::find(m_names.begin(), m_names.end(), column) ==
                                    m_names.end());
            m_names.push_back(std::move(column));
        }
        m_nextColumn = 0;
    }
    // The first column of the name, as a search from the start finds it. Readers go through
    // the columns in order, sometimes looking at one twice (whether it is NULL, then its value).
    if (m_nextColumn < count && m_firstOfName[size_t(m_nextColumn)] &&
        m_names[size_t(m_nextColumn)] == name)
        return m_nextColumn++;
    // The second look at a column: `holdsNull()` moved the position past it, and the value read
    // after that finds it one back.
    if (m_nextColumn > 0 && m_nextColumn <= count && m_firstOfName[size_t(m_nextColumn - 1)] &&
        m_names[size_t(m_nextColumn - 1)] == name)
        return m_nextColumn - 1;
    // Also taken when a new row begins: after the last of 6 columns the position is 6, the search
    // finds the first at 0, and the position becomes 1.
    for (int i = 0; i < count; ++i) {
        if (m_names[size_t(i)] == name) {
            m_nextColumn = i + 1;
            return i;
        }
    }
    return -1;
}

// Copies the value out, so it outlives the next step. The type is asked for first because reading
// a value in another form may convert it in place.
SqlValue Statement::column(int index) const
{
    sqlite3_stmt* statement = handle();
    if (!statement) return nullptr;
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(statement, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, index);
        case SQLITE_TEXT: {
            // The pointer is taken before the length, the order SQLite advises. With the length
            // given, a text with a zero character inside is read whole.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return QString::fromUtf8(text, sqlite3_column_bytes(statement, index));
        }
        case SQLITE_BLOB: {
            // SQLite gives a null pointer for an empty blob; the result is still a QByteArray, so
            // it stays distinct from NULL.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
            return QByteArray(data, sqlite3_column_bytes(statement, index));
        }
        default:
            return nullptr;
    }
}

// The view points into SQLite's memory and ends with the next step, reset or finalize. Other kinds
// are not converted but give none.
std::optional<QByteArrayView> Statement::columnText(int index) const
{
    sqlite3_stmt* statement = handle();
    if (!statement || sqlite3_column_type(statement, index) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return QByteArrayView(text, sqlite3_column_bytes(statement, index));
}

// An empty blob gives an empty view, not none, which is kept for other kinds of value and a closed
// statement.
std::optional<QByteArrayView> Statement::columnBlob(int index) const
{
    sqlite3_stmt* statement = handle();
    if (!statement || sqlite3_column_type(statement, index) != SQLITE_BLOB) return std::nullopt;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
    return QByteArrayView(data, sqlite3_column_bytes(statement, index));
}

// A closed statement counts as NULL, in line with `column()`.
bool Statement::columnIsNull(int index) const
{
    sqlite3_stmt* statement = handle();
    return !statement || sqlite3_column_type(statement, index) == SQLITE_NULL;
}

bool Statement::isReadOnly() const
{
    sqlite3_stmt* statement = handle();
    return !statement || sqlite3_stmt_readonly(statement) != 0;
}

// Gives the text as prepared, with its placeholders, so errors that quote it do not show the bound
// values.
QString Statement::sql() const
{
    sqlite3_stmt* statement = handle();
    return statement ? QString::fromUtf8(sqlite3_sql(statement)) : QString();
}

}  // namespace quorlen
