#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"
#include "Store/Row.h"
#include "Store/SqlValue.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// Statements built from a record type's table and column names (our own constants, quoted as
// identifiers); every value is bound. A record type R offers tableName, columns(),
// keyColumns(), encode() and decode(const Row&). The text of each statement that depends on
// the record type alone is built once per type; the connection caches its prepared form.
struct RecordTable {
    enum class Conflict { fail, ignore };

    static QString quoted(const QString& identifier)
    {
        return QLatin1Char('"') +
               QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    }

    // "a" = ? AND "b" = ?
    static QString keyCondition(const QStringList& columns)
    {
        QStringList parts;
        for (const QString& column : columns) parts.append(quoted(column) + QStringLiteral(" = ?"));
        return parts.join(QStringLiteral(" AND "));
    }

    // INSERT INTO "t" ("a", "b") VALUES (?, ?)
    // With `rows`, a row of parameters for each: VALUES (?, ?), (?, ?).
    static QString insertText(const QString& verb, const QString& table, const QStringList& columns,
                              int rows = 1)
    {
        QStringList names;
        QStringList marks;
        for (const QString& column : columns) {
            names.append(quoted(column));
            marks.append(QStringLiteral("?"));
        }
        const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList values;
        for (int i = 0; i < rows; ++i) values.append(row);
        return verb + quoted(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES ") + values.join(QStringLiteral(", "));
    }

    // UPDATE "t" SET "a" = ?, "b" = ? WHERE "a" = ?
    static QString updateText(const QString& table, const QStringList& columns,
                              const QStringList& keyColumns)
    {
        QStringList assignments;
        for (const QString& column : columns)
            assignments.append(quoted(column) + QStringLiteral(" = ?"));
        return QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
               assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
               keyCondition(keyColumns);
    }

    // Rows of R's table, with an optional condition (text with "?" placeholders) and order.
    template <class R>
    static std::expected<std::vector<R>, DatabaseError> fetch(Database& db,
                                                              const QString& where = {},
                                                              const SqlValues& arguments = {},
                                                              const QString& orderBy = {})
    {
        static const QString selectAll = QStringLiteral("SELECT * FROM ") + quoted(R::tableName);
        QString sql = selectAll;
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
        auto statement = db.statement(sql);
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind(arguments); !bound) return std::unexpected(bound.error());
        std::vector<R> records;
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                auto record = R::decode(row);
                if (!record) return std::unexpected(record.error());
                records.push_back(std::move(*record));
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return records;
    }

    // The row with this primary key, or none.
    template <class R>
    static std::expected<std::optional<R>, DatabaseError> fetchOne(Database& db,
                                                                   const SqlValues& key)
    {
        static const QString byKey = keyCondition(R::keyColumns());
        auto records = fetch<R>(db, byKey, key);
        if (!records) return std::unexpected(records.error());
        if (records->empty()) return std::optional<R>();
        return std::optional<R>(std::move(records->front()));
    }

    // A plain insert (an existing key fails) or one that leaves an existing row; gives the
    // new row id.
    template <class R>
    static std::expected<qint64, DatabaseError> insert(Database& db, const R& record,
                                                       Conflict conflict = Conflict::fail)
    {
        static const QString plain =
            insertText(QStringLiteral("INSERT INTO "), R::tableName, R::columns());
        static const QString ignoring =
            insertText(QStringLiteral("INSERT OR IGNORE INTO "), R::tableName, R::columns());
        auto values = record.encode();
        if (!values) return std::unexpected(values.error());
        if (auto done = db.execute(conflict == Conflict::ignore ? ignoring : plain, *values); !done)
            return std::unexpected(done.error());
        return db.lastInsertRowID();
    }

    // Updates every column of the row with the record's key; inserts when there is none.
    template <class R>
    static std::expected<void, DatabaseError> save(Database& db, const R& record)
    {
        static const QString update = updateText(R::tableName, R::columns(), R::keyColumns());
        auto values = record.encode();
        if (!values) return std::unexpected(values.error());
        SqlValues arguments = *values;
        const SqlValues key = keyOf<R>(*values);
        arguments.insert(arguments.end(), key.begin(), key.end());
        if (auto done = db.execute(update, arguments); !done) return done;
        if (db.changes() > 0) return {};
        auto inserted = insert(db, record);
        if (!inserted) return std::unexpected(inserted.error());
        return {};
    }

    template <class R>
    static std::expected<void, DatabaseError> deleteKey(Database& db, const SqlValues& key)
    {
        static const QString sql = QStringLiteral("DELETE FROM ") + quoted(R::tableName) +
                                   QStringLiteral(" WHERE ") + keyCondition(R::keyColumns());
        return db.execute(sql, key);
    }

    template <class R>
    static SqlValues keyOf(const SqlValues& encoded)
    {
        SqlValues key;
        for (const QString& column : R::keyColumns())
            key.push_back(encoded[std::size_t(R::columns().indexOf(column))]);
        return key;
    }
};

}  // namespace quorlen
