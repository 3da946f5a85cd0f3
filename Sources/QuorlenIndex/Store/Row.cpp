/*
 * Reads the columns of a statement's current row by name and checks the kind of value found there.
 * A name is first resolved to an index by the statement; `value()` then copies the stored value
 * out, and the optional readers turn it into the wanted type or a decoding error. Each required
 * reader calls its optional counterpart and makes NULL an error too. JSON is layered further:
 * `strings()` reads through `json()`, which reads through `optionalJson()` and `optionalText()`. A
 * row keeps no values of its own, so after another step the same object reads the new row.
 */
#include "Store/Row.h"

#include "Store/ValueStorage.h"

#include <cmath>

namespace quorlen {

namespace {

bool isNull(const SqlValue& value)
{
    return std::holds_alternative<std::nullptr_t>(value);
}

}  // namespace

// `expected` ends the sentence "column x does not hold ...", so callers pass a noun phrase such as
// "a text"; it is read as Latin-1.
DatabaseError Row::wrongKind(QStringView column, const char* expected)
{
    return DatabaseError::decoding(QStringLiteral("column %1 does not hold %2")
                                       .arg(column.toString(), QString::fromLatin1(expected)));
}

// The value is a copy and outlives the next step, unlike the view `blob()` gives.
std::expected<SqlValue, DatabaseError> Row::value(QStringView column) const
{
    const int index = m_statement.columnIndex(column);
    // A missing column has to fail here: index -1 must not reach SQLite's column functions.
    if (index < 0)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("no column %1").arg(column.toString())));
    return m_statement.column(index);
}

std::expected<bool, DatabaseError> Row::holdsNull(QStringView column) const
{
    const int index = m_statement.columnIndex(column);
    if (index < 0)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("no column %1").arg(column.toString())));
    return m_statement.columnIsNull(index);
}

// An outer error means there is no such column; an empty optional means the column is there but
// holds something other than a blob, NULL included.
std::expected<std::optional<QByteArrayView>, DatabaseError> Row::blob(QStringView column) const
{
    const int index = m_statement.columnIndex(column);
    if (index < 0)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("no column %1").arg(column.toString())));
    return m_statement.columnBlob(index);
}

// No conversion is made: a column holding the integer 5 is an error, not the text "5".
std::expected<std::optional<QString>, DatabaseError> Row::optionalText(QStringView column) const
{
    auto stored = value(column);
    if (!stored) return std::unexpected(stored.error());
    if (isNull(*stored)) return std::optional<QString>();
    if (const auto* text = std::get_if<QString>(&*stored)) return std::optional<QString>(*text);
    return std::unexpected(wrongKind(column, "a text"));
}

// `read` nests two layers: the first test is for a failed read, the second for NULL, and only then
// is `**read` the text.
std::expected<QString, DatabaseError> Row::text(QStringView column) const
{
    auto read = optionalText(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "a text (it is NULL)"));
    return **read;
}

// Takes an INTEGER as it is and a REAL only when it is whole: 3.0 reads as 3, while 3.5 is an
// error.
std::expected<std::optional<qint64>, DatabaseError> Row::optionalInteger(QStringView column) const
{
    auto stored = value(column);
    if (!stored) return std::unexpected(stored.error());
    if (isNull(*stored)) return std::optional<qint64>();
    if (const auto* integer = std::get_if<qint64>(&*stored)) return std::optional<qint64>(*integer);
    // The bound of 9.0e18 lies below the qint64 limit of about 9.22e18, so the cast cannot
    // overflow. Infinities and NaN are turned away by `isfinite`.
    if (const auto* real = std::get_if<double>(&*stored)) {
        // A whole number stored as REAL converts without loss.
        if (std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 9.0e18)
            return std::optional<qint64>(qint64(*real));
    }
    return std::unexpected(wrongKind(column, "an integer"));
}

std::expected<qint64, DatabaseError> Row::integer(QStringView column) const
{
    auto read = optionalInteger(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "an integer (it is NULL)"));
    return **read;
}

// Takes an INTEGER as well as a REAL, so a stored 2 reads as 2.0. Integers beyond 2^53 may be
// rounded to the nearest double.
std::expected<std::optional<double>, DatabaseError> Row::optionalReal(QStringView column) const
{
    auto stored = value(column);
    if (!stored) return std::unexpected(stored.error());
    if (isNull(*stored)) return std::optional<double>();
    if (const auto* real = std::get_if<double>(&*stored)) return std::optional<double>(*real);
    if (const auto* integer = std::get_if<qint64>(&*stored))
        return std::optional<double>(double(*integer));
    return std::unexpected(wrongKind(column, "a number"));
}

std::expected<double, DatabaseError> Row::real(QStringView column) const
{
    auto read = optionalReal(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "a number (it is NULL)"));
    return **read;
}

// Any number other than 0 is true, so 2 reads as true, and so does a REAL 1.0, which `integer()`
// converts. The error from `integer()` is replaced, so that the message speaks of a boolean.
std::expected<bool, DatabaseError> Row::boolean(QStringView column) const
{
    auto read = integer(column);
    if (!read)
        return std::unexpected(DatabaseError::decoding(
            QStringLiteral("column %1 does not hold a boolean").arg(column.toString())));
    return *read != 0;
}

// A text is taken too and gives its UTF-8 bytes, so a value stored as TEXT rather than BLOB still
// reads.
std::expected<std::optional<QByteArray>, DatabaseError> Row::optionalBytes(QStringView column) const
{
    auto stored = value(column);
    if (!stored) return std::unexpected(stored.error());
    if (isNull(*stored)) return std::optional<QByteArray>();
    if (const auto* bytes = std::get_if<QByteArray>(&*stored))
        return std::optional<QByteArray>(*bytes);
    if (const auto* text = std::get_if<QString>(&*stored))
        return std::optional<QByteArray>(text->toUtf8());
    return std::unexpected(wrongKind(column, "bytes"));
}

std::expected<QByteArray, DatabaseError> Row::bytes(QStringView column) const
{
    auto read = optionalBytes(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "bytes (it is NULL)"));
    return **read;
}

// The stored value goes to `parseDate` whatever its kind, so that function alone decides which
// forms count as a time.
std::expected<std::optional<QDateTime>, DatabaseError> Row::optionalDate(QStringView column) const
{
    auto stored = value(column);
    if (!stored) return std::unexpected(stored.error());
    if (isNull(*stored)) return std::optional<QDateTime>();
    if (auto moment = ValueStorage::parseDate(*stored)) return std::optional<QDateTime>(*moment);
    return std::unexpected(wrongKind(column, "a time"));
}

std::expected<QDateTime, DatabaseError> Row::date(QStringView column) const
{
    auto read = optionalDate(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "a time (it is NULL)"));
    return **read;
}

// Only an SQL NULL is absent; a column holding the text `null` goes to the parser like any other
// text. A parse failure becomes a decoding error that keeps the parser's message after the
// column's name.
std::expected<std::optional<JsonValue>, DatabaseError> Row::optionalJson(QStringView column) const
{
    auto read = optionalText(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::optional<JsonValue>();
    auto parsed = ValueStorage::parseJson(**read);
    if (!parsed)
        return std::unexpected(DatabaseError::decoding(
            QStringLiteral("column %1: %2").arg(column.toString(), parsed.error().message)));
    return std::optional<JsonValue>(std::move(*parsed));
}

std::expected<JsonValue, DatabaseError> Row::json(QStringView column) const
{
    auto read = optionalJson(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(wrongKind(column, "JSON (it is NULL)"));
    // Moves the parsed value out of the local result, which spares a copy of the whole JSON tree.
    return std::move(**read);
}

// NULL is an error here, not an empty list, since the value is read through `json()`.
std::expected<QStringList, DatabaseError> Row::strings(QStringView column) const
{
    auto read = json(column);
    if (!read) return std::unexpected(read.error());
    return ValueStorage::strings(*read);
}

}  // namespace quorlen
