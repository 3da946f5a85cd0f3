#pragma once

#include "Model/BoxedOptional.h"
#include "Store/DatabaseError.h"
#include "Store/Row.h"
#include "Store/SqlValue.h"
#include "Store/ValueStorage.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

namespace quorlen {

// How a field of a plain type is stored in its column and read back, by the field's type:
// texts, integers, numbers and bytes as themselves, booleans as 1 and 0, times as UTC text,
// lists of texts or numbers as JSON arrays; an optional one is NULL when absent.
template <class T>
struct ColumnCodec {
    using Value = T;

    static std::expected<SqlValue, DatabaseError> encode(const T& value)
    {
        if constexpr (IsOptional<T>::value) {
            if (!value) return SqlValue(nullptr);
            return ColumnCodec<typename T::value_type>::encode(*value);
        } else if constexpr (std::is_same_v<T, bool>)
            return ValueStorage::boolean(value);
        else if constexpr (std::is_same_v<T, QDateTime>)
            return ValueStorage::date(value);
        else if constexpr (std::is_same_v<T, QStringList>)
            return asSql(ValueStorage::json(ValueStorage::stringArray(value)));
        else if constexpr (std::is_same_v<T, std::vector<double>>)
            return asSql(ValueStorage::json(ValueStorage::numberArray(value)));
        else
            return SqlValue(value);
    }

    static std::expected<T, DatabaseError> decode(const Row& row, QStringView column)
    {
        if constexpr (std::is_same_v<T, QString>)
            return row.text(column);
        else if constexpr (std::is_same_v<T, std::optional<QString>>)
            return row.optionalText(column);
        else if constexpr (std::is_same_v<T, qint64>)
            return row.integer(column);
        else if constexpr (std::is_same_v<T, std::optional<qint64>>)
            return row.optionalInteger(column);
        else if constexpr (std::is_same_v<T, double>)
            return row.real(column);
        else if constexpr (std::is_same_v<T, std::optional<double>>)
            return row.optionalReal(column);
        else if constexpr (std::is_same_v<T, bool>)
            return row.boolean(column);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return row.bytes(column);
        else if constexpr (std::is_same_v<T, std::optional<QByteArray>>)
            return row.optionalBytes(column);
        else if constexpr (std::is_same_v<T, QDateTime>)
            return row.date(column);
        else if constexpr (std::is_same_v<T, std::optional<QDateTime>>)
            return row.optionalDate(column);
        else if constexpr (std::is_same_v<T, QStringList>)
            return row.strings(column);
        else if constexpr (std::is_same_v<T, std::vector<double>>) {
            auto json = row.json(column);
            if (!json) return std::unexpected(json.error());
            return ValueStorage::numbers(*json);
        } else
            static_assert(!sizeof(T),
                          "no stored form for this field type: give its column a codec");
    }

private:
    template <class U>
    struct IsOptional : std::false_type {
    };
    template <class U>
    struct IsOptional<std::optional<U>> : std::true_type {
    };

    static std::expected<SqlValue, DatabaseError> asSql(std::expected<QString, DatabaseError> text)
    {
        if (!text) return std::unexpected(text.error());
        return SqlValue(std::move(*text));
    }
};

// A field kept as canonical JSON text: `toJson` gives its JSON (a member or a function),
// `fromJson` reads it back and fails as a decoding error.
template <class T, auto toJson, auto fromJson>
struct JsonColumn {
    using Value = T;

    static std::expected<SqlValue, DatabaseError> encode(const T& value)
    {
        auto text = ValueStorage::json(std::invoke(toJson, value));
        if (!text) return std::unexpected(text.error());
        return SqlValue(std::move(*text));
    }

    static std::expected<T, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto json = row.json(column);
        if (!json) return std::unexpected(json.error());
        auto parsed = std::invoke(fromJson, *json);
        if (!parsed) {
            if constexpr (std::is_same_v<std::decay_t<decltype(parsed.error())>, DatabaseError>)
                return std::unexpected(parsed.error());
            else
                return std::unexpected(DatabaseError::decoding(parsed.error()));
        }
        return T(std::move(*parsed));
    }
};

// NULL for an absent value; otherwise `Codec`'s stored form.
template <class Codec>
struct OptionalColumn {
    using Value = std::optional<typename Codec::Value>;

    static std::expected<SqlValue, DatabaseError> encode(const Value& value)
    {
        if (!value) return SqlValue(nullptr);
        return Codec::encode(*value);
    }

    static std::expected<Value, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto null = row.holdsNull(column);
        if (!null) return std::unexpected(null.error());
        if (*null) return Value();
        auto value = Codec::decode(row, column);
        if (!value) return std::unexpected(value.error());
        return Value(std::move(*value));
    }
};

// The same for a field kept boxed (BoxedOptional): stored exactly as an optional one is.
template <class Codec>
struct BoxedColumn {
    using Value = BoxedOptional<typename Codec::Value>;

    static std::expected<SqlValue, DatabaseError> encode(const Value& value)
    {
        if (!value) return SqlValue(nullptr);
        return Codec::encode(*value);
    }

    static std::expected<Value, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto value = OptionalColumn<Codec>::decode(row, column);
        if (!value) return std::unexpected(value.error());
        if (!*value) return Value();
        return Value(std::move(**value));
    }
};

// One column of a record's table: its name, whether it belongs to the primary key, and how
// its field is written and read. The name and the field are given together, once, so a
// value can only ever land in the column named with its own field.
template <class R>
struct ColumnDescriptor {
    QString name;
    bool isKey = false;
    std::expected<SqlValue, DatabaseError> (*encode)(const R& record) = nullptr;
    std::optional<DatabaseError> (*decode)(R& record, const Row& row, QStringView column) = nullptr;
};

enum class ColumnRole { value, key };

template <class>
struct MemberPointer;
template <class R, class T>
struct MemberPointer<T R::*> {
    using Record = R;
    using Value = T;
};

// The descriptor of the column `name` holding the field `Member`, stored by `Codec` (by
// default, the field type's plain stored form).
template <auto Member, class Codec = ColumnCodec<typename MemberPointer<decltype(Member)>::Value>>
ColumnDescriptor<typename MemberPointer<decltype(Member)>::Record> column(
    const char16_t* name, ColumnRole role = ColumnRole::value)
{
    using R = typename MemberPointer<decltype(Member)>::Record;
    static_assert(
        std::is_same_v<typename Codec::Value, typename MemberPointer<decltype(Member)>::Value>,
        "the codec stores another type than the field's");
    return {
        QString::fromUtf16(name),
        role == ColumnRole::key,
        [](const R& record) { return Codec::encode(record.*Member); },
        [](R& record, const Row& row, QStringView columnName) -> std::optional<DatabaseError> {
            auto value = Codec::decode(row, columnName);
            if (!value) return value.error();
            record.*Member = std::move(*value);
            return std::nullopt;
        },
    };
}

// A record type's columns, in table order: the one list its column names, its key, its
// encoding into a row's values and its decoding from a row all follow.
template <class R>
class RecordColumns {
public:
    RecordColumns(std::initializer_list<ColumnDescriptor<R>> columns) : m_columns(columns)
    {
        for (const ColumnDescriptor<R>& descriptor : m_columns) {
            m_names.append(descriptor.name);
            if (descriptor.isKey) m_keyNames.append(descriptor.name);
        }
    }

    const std::vector<ColumnDescriptor<R>>& descriptors() const { return m_columns; }
    // The column names, in table order.
    const QStringList& names() const { return m_names; }
    // The primary key's columns, in table order.
    const QStringList& keyNames() const { return m_keyNames; }

    // One value per column, in table order.
    std::expected<SqlValues, DatabaseError> encode(const R& record) const
    {
        SqlValues values;
        values.reserve(m_columns.size());
        for (const ColumnDescriptor<R>& descriptor : m_columns) {
            auto value = descriptor.encode(record);
            if (!value) return std::unexpected(value.error());
            values.push_back(std::move(*value));
        }
        return values;
    }

    // Reads every field from the column of its name; the first column that does not read
    // fails the whole record.
    std::expected<R, DatabaseError> decode(const Row& row) const
    {
        R record;
        if (auto error = decodeInto(record, row)) return std::unexpected(std::move(*error));
        return record;
    }

    // The same into a record already in place (a list's new last element, say), so that a
    // large record is not moved again; the failure when a column does not read.
    std::optional<DatabaseError> decodeInto(R& record, const Row& row) const
    {
        for (const ColumnDescriptor<R>& descriptor : m_columns) {
            if (auto error = descriptor.decode(record, row, descriptor.name)) return error;
        }
        return std::nullopt;
    }

private:
    std::vector<ColumnDescriptor<R>> m_columns;
    QStringList m_names;
    QStringList m_keyNames;
};

}  // namespace quorlen
