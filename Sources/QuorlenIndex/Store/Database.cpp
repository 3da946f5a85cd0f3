#include "Store/Database.h"

#include <sqlite3.h>

namespace quorlen {

Database::Database(sqlite3* connection) : connection_(connection) {}

Database::~Database()
{
    for (auto& entry : cache_) sqlite3_finalize(entry.second->statement);
    sqlite3_close(connection_);
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::openPath(const QByteArray& path)
{
    sqlite3* connection = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &connection,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        DatabaseError error = DatabaseError::sqlite(
            connection ? sqlite3_extended_errcode(connection) : rc,
            QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc)));
        sqlite3_close(connection);
        return std::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<Database>(new Database(connection));
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::open(const QString& path)
{
    return openPath(path.toUtf8());
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::openInMemory()
{
    return openPath(QByteArrayLiteral(":memory:"));
}

std::expected<Statement, DatabaseError> Database::statement(const QString& sql)
{
    auto prepare = [&]() -> std::expected<sqlite3_stmt*, DatabaseError> {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* prepared = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(connection_, utf8.constData(), int(utf8.size()),
                                          SQLITE_PREPARE_PERSISTENT, &prepared, &tail);
        if (rc != SQLITE_OK) {
            return std::unexpected(
                DatabaseError::sqlite(sqlite3_extended_errcode(connection_),
                                      QString::fromUtf8(sqlite3_errmsg(connection_)), sql));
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
    };
    auto checked = [&](Statement statement) -> std::expected<Statement, DatabaseError> {
        if (readOnly_ && !statement.isReadOnly()) {
            return std::unexpected(DatabaseError{DatabaseError::Kind::misuse, SQLITE_READONLY,
                                                 QStringLiteral("A read block cannot write"), sql});
        }
        return statement;
    };

    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        if (!found->second->inUse)
            return checked(Statement(connection_, found->second->statement, found->second.get()));
        auto fresh = prepare();
        if (!fresh) return std::unexpected(fresh.error());
        return checked(Statement(connection_, *fresh, nullptr));
    }
    auto prepared = prepare();
    if (!prepared) return std::unexpected(prepared.error());
    auto slot = std::make_unique<Statement::CacheSlot>();
    slot->statement = *prepared;
    Statement::CacheSlot* raw = slot.get();
    cache_.emplace(sql, std::move(slot));
    return checked(Statement(connection_, raw->statement, raw));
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
    return sqlite3_last_insert_rowid(connection_);
}

int Database::changes() const
{
    return sqlite3_changes(connection_);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(connection_) == 0;
}

}  // namespace quorlen
