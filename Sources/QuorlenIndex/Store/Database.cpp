#include "Store/Database.h"

#include "Store/IndexLog.h"

#include <sqlite3.h>

#include <algorithm>

namespace quorlen {

Database::Database(sqlite3* connection) : m_connection(connection) {}

Database::~Database()
{
    close();
}

void Database::close()
{
    // Every statement goes before the connection: SQLite refuses to close a connection with
    // unfinalized statements, and a Statement still held elsewhere must not reach a freed one.
    for (auto& [sql, slot] : m_cache) Statement::finalize(*slot);
    for (const std::weak_ptr<Statement::Slot>& held : m_oneUse) {
        if (const auto slot = held.lock()) Statement::finalize(*slot);
    }
    m_cache.clear();
    m_oneUse.clear();
    if (const int rc = sqlite3_close(m_connection); rc != SQLITE_OK) {
        qCWarning(lcIndex) << "Couldn't close the index database:" << sqlite3_errmsg(m_connection);
        // Closes as soon as whatever still holds the connection lets go of it.
        sqlite3_close_v2(m_connection);
    }
    m_connection = nullptr;
}

namespace {

// SQLite counts every allocation it makes under one lock of its own, for figures nothing here
// reads; a walk's saves make millions of them. Set once, before the library starts.
void setUpLibrary()
{
    // Refused once the library has started, which leaves it counting: slower, nothing else.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

}  // namespace

std::expected<std::unique_ptr<Database>, DatabaseError> Database::openPath(const QByteArray& path)
{
    setUpLibrary();
    sqlite3* connection = nullptr;
    // No mutex of SQLite's own: the queue hands the connection to one thread at a time, so
    // the lock SQLite would take on every call only costs.
    const int rc =
        sqlite3_open_v2(path.constData(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DatabaseError error = DatabaseError::sqlite(
            connection ? sqlite3_extended_errcode(connection) : rc,
            QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc)));
        if (const int closed = sqlite3_close(connection); closed != SQLITE_OK)
            qCWarning(lcIndex) << "Couldn't close a database that failed to open:"
                               << sqlite3_errstr(closed);
        return std::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<Database>(new Database(connection));
}

void Database::interruptWhen(std::function<bool()> stop)
{
    m_stop = std::move(stop);
    // Asked every this many steps: often enough that a long read ends within a millisecond or
    // so, seldom enough to cost nothing measurable.
    constexpr int steps = 4000;
    sqlite3_progress_handler(m_connection, m_stop ? steps : 0,
                             m_stop ? &Database::progress : nullptr, this);
}

int Database::progress(void* database)
{
    const auto* self = static_cast<const Database*>(database);
    return self->m_stop && self->m_stop() ? 1 : 0;
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::open(const QString& path)
{
    return openPath(path.toUtf8());
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::openInMemory()
{
    return openPath(QByteArrayLiteral(":memory:"));
}

std::expected<sqlite3_stmt*, DatabaseError> Database::prepare(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_connection, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &prepared, &tail);
    if (rc != SQLITE_OK) {
        return std::unexpected(
            DatabaseError::sqlite(sqlite3_extended_errcode(m_connection),
                                  QString::fromUtf8(sqlite3_errmsg(m_connection)), sql));
    }
    if (!prepared) {
        return std::unexpected(DatabaseError{DatabaseError::Kind::misuse, SQLITE_MISUSE,
                                             QStringLiteral("Empty statement"), sql});
    }
    // One statement per text: anything after it would be silently dropped.
    if (tail && *tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(prepared);
        return std::unexpected(DatabaseError{DatabaseError::Kind::misuse, SQLITE_MISUSE,
                                             QStringLiteral("More than one statement"), sql});
    }
    return prepared;
}

std::expected<Statement, DatabaseError> Database::checked(Statement statement,
                                                          const QString& sql) const
{
    if (m_readOnly && !statement.isReadOnly()) {
        return std::unexpected(DatabaseError{DatabaseError::Kind::misuse, SQLITE_READONLY,
                                             QStringLiteral("A read block cannot write"), sql});
    }
    return statement;
}

std::expected<Statement, DatabaseError> Database::statement(const QString& sql)
{
    const auto found = m_cache.find(sql);
    if (found != m_cache.end() && !found->second->inUse)
        return checked(Statement(found->second), sql);

    auto prepared = prepare(sql);
    if (!prepared) return std::unexpected(prepared.error());
    const bool cached = found == m_cache.end();
    auto slot = std::make_shared<Statement::Slot>(
        Statement::Slot{.connection = m_connection, .statement = *prepared, .cached = cached});
    if (cached) {
        m_cache.emplace(sql, slot);
    } else {
        std::erase_if(m_oneUse,
                      [](const std::weak_ptr<Statement::Slot>& held) { return held.expired(); });
        m_oneUse.push_back(slot);
    }
    return checked(Statement(std::move(slot)), sql);
}

std::expected<void, DatabaseError> Database::execute(const QString& sql, const SqlValues& arguments)
{
    auto prepared = statement(sql);
    if (!prepared) return std::unexpected(prepared.error());
    if (auto bound = prepared->bind(arguments); !bound) return bound;
    return prepared->run();
}

qint64 Database::lastInsertRowID() const
{
    return sqlite3_last_insert_rowid(m_connection);
}

int Database::changes() const
{
    return sqlite3_changes(m_connection);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_connection) == 0;
}

}  // namespace quorlen
