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
// keyColumns(), encode() and decode(const Row&).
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

    // Rows of R's table, with an optional condition (text with "?" placeholders) and order.
    template <class R>
    static std::expected<std::vector<R>, DatabaseError> fetch(Database& db,
                                                              const QString& where = {},
                                                              const SqlValues& arguments = {},
                                                              const QString& orderBy = {})
    {
        QString sql = QStringLiteral("SELECT * FROM ") + quoted(R::tableName);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
        auto statement = db.statement(sql);
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind(arguments); !bound) return std::unexpected(bound.error());
        std::vector<R> records;
        while (true) {
            auto stepped = statement->step();
            if (!stepped) return std::unexpected(stepped.error());
            if (!*stepped) return records;
            auto record = R::decode(Row(*statement));
            if (!record) return std::unexpected(record.error());
            records.push_back(std::move(*record));
        }
    }

    // The row with this primary key, or none.
    template <class R>
    static std::expected<std::optional<R>, DatabaseError> fetchOne(Database& db,
                                                                   const SqlValues& key)
    {
        auto records = fetch<R>(db, keyCondition(R::keyColumns()), key);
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
        auto values = record.encode();
        if (!values) return std::unexpected(values.error());
        QStringList columns;
        QStringList marks;
        for (const QString& column : R::columns()) {
            columns.append(quoted(column));
            marks.append(QStringLiteral("?"));
        }
        const QString sql = (conflict == Conflict::ignore ? QStringLiteral("INSERT OR IGNORE INTO ")
                                                          : QStringLiteral("INSERT INTO ")) +
                            quoted(R::tableName) + QStringLiteral(" (") +
                            columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                            marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (auto done = db.execute(sql, *values); !done) return std::unexpected(done.error());
        return db.lastInsertRowID();
    }

    // Updates every column of the row with the record's key; inserts when there is none.
    template <class R>
    static std::expected<void, DatabaseError> save(Database& db, const R& record)
    {
        auto values = record.encode();
        if (!values) return std::unexpected(values.error());
        QStringList assignments;
        for (const QString& column : R::columns())
            assignments.append(quoted(column) + QStringLiteral(" = ?"));
        SqlValues arguments = *values;
        const SqlValues key = keyOf<R>(*values);
        arguments.insert(arguments.end(), key.begin(), key.end());
        const QString sql = QStringLiteral("UPDATE ") + quoted(R::tableName) +
                            QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE ") + keyCondition(R::keyColumns());
        if (auto done = db.execute(sql, arguments); !done) return done;
        if (db.changes() > 0) return {};
        auto inserted = insert(db, record);
        if (!inserted) return std::unexpected(inserted.error());
        return {};
    }

    template <class R>
    static std::expected<void, DatabaseError> deleteKey(Database& db, const SqlValues& key)
    {
        return db.execute(QStringLiteral("DELETE FROM ") + quoted(R::tableName) +
                              QStringLiteral(" WHERE ") + keyCondition(R::keyColumns()),
                          key);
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
