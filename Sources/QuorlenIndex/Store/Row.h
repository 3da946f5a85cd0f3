#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"
#include "Store/Statement.h"
#include "Text/JsonValue.h"

#include <QDateTime>
#include <QStringList>

#include <expected>
#include <optional>
#include <type_traits>

namespace quorlen {

// The current result row of a statement, read column by name. Every reader fails with a
// decoding error on a missing column, on NULL where a value is required, or on a value of
// the wrong kind; the optional readers take NULL as absent.
class Row {
public:
    explicit Row(const Statement& statement) : m_statement(statement) {}

    std::expected<SqlValue, DatabaseError> value(QStringView column) const;
    // Whether the column holds NULL, read without copying its value.
    std::expected<bool, DatabaseError> holdsNull(QStringView column) const;
    // The bytes of a blob column without copying them, valid until the next step; none when
    // the column holds any other kind of value.
    std::expected<std::optional<QByteArrayView>, DatabaseError> blob(QStringView column) const;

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
    const Statement& m_statement;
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

// Steps `statement` to its end, handing each row to `visit`. `visit` returns nothing, or a
// std::expected<void, DatabaseError> whose error stops the walk; a failed step stops it too.
template <class Visit>
std::expected<void, DatabaseError> forEachRow(Statement& statement, Visit&& visit)
{
    while (true) {
        auto stepped = statement.step();
        if (!stepped) return std::unexpected(stepped.error());
        if (!*stepped) return {};
        const Row row(statement);
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, const Row&>>) {
            visit(row);
        } else {
            if (auto visited = visit(row); !visited) return visited;
        }
    }
}

}  // namespace quorlen
