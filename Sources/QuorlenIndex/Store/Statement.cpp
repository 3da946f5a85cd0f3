#include "Store/Statement.h"

#include <QAnyStringView>

#include <sqlite3.h>

#include <utility>

namespace quorlen {

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement, CacheSlot* slot)
    : connection_(connection), statement_(statement), slot_(slot)
{
    if (slot_) slot_->inUse = true;
}

Statement::Statement(Statement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      slot_(std::exchange(other.slot_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        connection_ = std::exchange(other.connection_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!statement_) return;
    if (slot_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        slot_->inUse = false;
    } else {
        sqlite3_finalize(statement_);
    }
    statement_ = nullptr;
    slot_ = nullptr;
}

DatabaseError Statement::lastError() const
{
    return DatabaseError::sqlite(sqlite3_extended_errcode(connection_),
                                 QString::fromUtf8(sqlite3_errmsg(connection_)), sql());
}

std::expected<void, DatabaseError> Statement::bind(const SqlValues& values)
{
    const int count = sqlite3_bind_parameter_count(statement_);
    if (count != int(values.size())) {
        return std::unexpected(DatabaseError{
            DatabaseError::Kind::misuse, SQLITE_RANGE,
            QStringLiteral("Expected %1 arguments, got %2").arg(count).arg(values.size()), sql()});
    }
    for (int i = 0; i < count; ++i) {
        const int position = i + 1;
        const SqlValue& value = values[std::size_t(i)];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value)) {
            rc = sqlite3_bind_null(statement_, position);
        } else if (const auto* integer = std::get_if<qint64>(&value)) {
            rc = sqlite3_bind_int64(statement_, position, *integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement_, position, *real);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            rc = sqlite3_bind_text64(statement_, position, utf8.constData(),
                                     sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const auto* bytes = std::get_if<QByteArray>(&value)) {
            // An empty blob must stay a blob: binding a null pointer would store NULL.
            rc = bytes->isEmpty()
                     ? sqlite3_bind_zeroblob(statement_, position, 0)
                     : sqlite3_bind_blob64(statement_, position, bytes->constData(),
                                           sqlite3_uint64(bytes->size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return std::unexpected(lastError());
    }
    return {};
}

std::expected<bool, DatabaseError> Statement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    DatabaseError error = lastError();
    // Reset so a cached statement is usable again; the error above is already taken.
    sqlite3_reset(statement_);
    return std::unexpected(std::move(error));
}

std::expected<void, DatabaseError> Statement::run()
{
    while (true) {
        auto stepped = step();
        if (!stepped) return std::unexpected(stepped.error());
        if (!*stepped) return {};
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, index));
}

int Statement::columnIndex(QStringView name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (QAnyStringView::equal(QUtf8StringView(sqlite3_column_name(statement_, i)), name))
            return i;
    }
    return -1;
}

SqlValue Statement::column(int index) const
{
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(statement_, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, index);
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
            return QString::fromUtf8(text, sqlite3_column_bytes(statement_, index));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, index));
            return QByteArray(data, sqlite3_column_bytes(statement_, index));
        }
        default:
            return nullptr;
    }
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(statement_) != 0;
}

QString Statement::sql() const
{
    return statement_ ? QString::fromUtf8(sqlite3_sql(statement_)) : QString();
}

}  // namespace quorlen
