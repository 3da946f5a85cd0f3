#pragma once

#include "Store/DatabaseError.h"
#include "Store/SqlValue.h"
#include "Text/JsonValue.h"

#include <QDateTime>
#include <QStringList>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// How the index database stores a record's values: booleans as 1 and 0, times as UTC text
// "yyyy-MM-dd HH:mm:ss.SSS", lists and nested records as canonical JSON with "/" escaped.
struct ValueStorage {
    static SqlValue boolean(bool value) { return qint64(value ? 1 : 0); }
    static SqlValue date(const QDateTime& moment);
    static QString dateText(const QDateTime& moment);
    // Reads a stored time: the written form, the same without milliseconds or with a "T",
    // or a number of seconds since 1970.
    static std::optional<QDateTime> parseDate(const SqlValue& value);

    // Canonical JSON text of a column; a non-finite number is an encoding error.
    static std::expected<QString, DatabaseError> json(const JsonValue& value);
    static std::expected<JsonValue, DatabaseError> parseJson(const QString& text);

    static JsonValue stringArray(const QStringList& texts);
    static std::expected<QStringList, DatabaseError> strings(const JsonValue& value);
    static JsonValue numberArray(const std::vector<double>& numbers);
    static std::expected<std::vector<double>, DatabaseError> numbers(const JsonValue& value);

    template <class T>
    static SqlValue optional(const std::optional<T>& value)
    {
        if (!value) return nullptr;
        return SqlValue(*value);
    }
};

}  // namespace quorlen
