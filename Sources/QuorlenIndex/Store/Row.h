#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"
#include "Store/Statement.h"
#include "Text/JsonValue.h"

#include <QDateTime>
#include <QStringList>

#include <expected>
#include <optional>

namespace quorlen {

// The current result row of a statement, read column by name. Every reader fails with a
// decoding error on a missing column, on NULL where a value is required, or on a value of
// the wrong kind; the optional readers take NULL as absent.
class Row {
public:
    explicit Row(const Statement& statement) : statement_(statement) {}

    std::expected<SqlValue, DatabaseError> value(QStringView column) const;

    std::expected<QString, DatabaseError> text(QStringView column) const;
    std::expected<std::optional<QString>, DatabaseError> optionalText(QStringView column) const;
    std::expected<qint64, DatabaseError> integer(QStringView column) const;
    std::expected<std::optional<qint64>, DatabaseError> optionalInteger(QStringView column) const;
    std::expected<double, DatabaseError> real(QStringView column) const;
    std::expected<std::optional<double>, DatabaseError> optionalReal(QStringView column) const;
    std::expected<bool, DatabaseError> boolean(QStringView column) const;
    std::expected<QByteArray, DatabaseError> bytes(QStringView column) const;
    std::expected<std::optional<QByteArray>, DatabaseError> optionalBytes(QStringView column) const;
    std::expected<QDateTime, DatabaseError> date(QStringView column) const;
    std::expected<std::optional<QDateTime>, DatabaseError> optionalDate(QStringView column) const;
    std::expected<JsonValue, DatabaseError> json(QStringView column) const;
    std::expected<std::optional<JsonValue>, DatabaseError> optionalJson(QStringView column) const;
    // A JSON array of texts.
    std::expected<QStringList, DatabaseError> strings(QStringView column) const;

private:
    static DatabaseError wrongKind(QStringView column, const char* expected);
    const Statement& statement_;
};

// Moves a column's value into its record field; the error when the column could not be read,
// so a decoder reads a field a line:
//   if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
template <typename Field, typename Value>
std::optional<DatabaseError> readColumn(Field& field, std::expected<Value, DatabaseError>&& value)
{
    if (!value) return value.error();
    field = std::move(*value);
    return std::nullopt;
}

}  // namespace quorlen
