/*
 * Helpers that let store tests open an in-memory store, run SQL and print the schema as text to
 * compare. SQL given to a queue runs inside its writeWithoutTransaction callback, and rows come
 * back as plain value vectors that outlive the statement. Both schema dumps are built on the queue
 * form of query and sort by name, so creation order does not affect them. Failures are recorded as
 * non-fatal gtest failures, so the calling test carries on.
 */
#include "StoreTestSupport.h"

#include "Store/Row.h"
#include "Store/Store.h"

#include <gtest/gtest.h>

namespace quorlen::test {

namespace {

QString show(const SqlValue& value)
{
    // NULL prints the same as the text "NULL", so the output cannot tell them apart.
    if (std::holds_alternative<std::nullptr_t>(value)) return QStringLiteral("NULL");
    if (const auto* integer = std::get_if<qint64>(&value)) return QString::number(*integer);
    // The default format keeps six significant digits: 0.12345678 prints as 0.123457.
    if (const auto* real = std::get_if<double>(&value)) return QString::number(*real);
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    return QString::fromLatin1(std::get<QByteArray>(value).toHex());
}

}  // namespace

std::unique_ptr<Store> memoryStore()
{
    auto store = Store::openInMemory();
    EXPECT_TRUE(store.has_value());
    // EXPECT_TRUE does not stop the test, so a failed open reaches the caller as a null pointer.
    if (!store) return nullptr;
    return std::move(*store);
}

std::vector<SqlValues> query(Database& db, const QString& sql, const SqlValues& arguments)
{
    std::vector<SqlValues> rows;
    auto statement = db.statement(sql);
    if (!statement) {
        ADD_FAILURE() << statement.error().description().toStdString();
        return rows;
    }
    if (auto bound = statement->bind(arguments); !bound) {
        ADD_FAILURE() << bound.error().description().toStdString();
        return rows;
    }
    auto read = forEachRow(*statement, [&](const Row&) {
        SqlValues row;
        for (int i = 0; i < statement->columnCount(); ++i) row.push_back(statement->column(i));
        rows.push_back(std::move(row));
    });
    // Rows read before the error are still returned, so a short or empty result is not by itself
    // proof of success.
    if (!read) ADD_FAILURE() << read.error().description().toStdString();
    return rows;
}

std::vector<SqlValues> query(DatabaseQueue& queue, const QString& sql, const SqlValues& arguments)
{
    std::vector<SqlValues> rows;
    auto done =
        queue.writeWithoutTransaction([&](Database& db) -> std::expected<void, DatabaseError> {
            rows = query(db, sql, arguments);
            // SQL errors are already reported by the inner query, so the check on done covers only
            // the queue call itself.
            return {};
        });
    EXPECT_TRUE(done.has_value());
    return rows;
}

void execute(DatabaseQueue& queue, const QString& sql, const SqlValues& arguments)
{
    auto done =
        queue.writeWithoutTransaction([&](Database& db) { return db.execute(sql, arguments); });
    if (!done) ADD_FAILURE() << done.error().description().toStdString();
}

QString schemaText(DatabaseQueue& queue)
{
    QString text;
    for (const SqlValues& row :
         query(queue, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))) {
        text += show(row[0]) + QLatin1Char(' ') + show(row[1]) + QStringLiteral(": ") +
                show(row[2]) + QLatin1Char('\n');
    }
    return text;
}

QString columnText(DatabaseQueue& queue)
{
    QString text;
    for (const SqlValues& table : query(
             queue,
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString name = show(table[0]);
        for (const SqlValues& column :
             query(queue,
                   QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                  "pragma_table_info(?)"),
                   {name})) {
            QString line =
                name + QLatin1Char('.') + show(column[0]) + QLatin1Char(' ') + show(column[1]);
            if (std::get<qint64>(column[2]) != 0) line += QStringLiteral(" NOT NULL");
            // A NULL dflt_value means the column declares no default.
            if (!std::holds_alternative<std::nullptr_t>(column[3]))
                line += QStringLiteral(" DEFAULT ") + show(column[3]);
            // pk is the column's 1-based place in the primary key, or 0 outside it; PRIMARY KEY
            // (a, b) gives "PK 1" and "PK 2".
            if (std::get<qint64>(column[4]) != 0) line += QStringLiteral(" PK ") + show(column[4]);
            text += line + QLatin1Char('\n');
        }
    }
    // Indexes SQLite creates itself for UNIQUE or PRIMARY KEY have NULL sql and are left out here,
    // though schemaText lists them.
    for (const SqlValues& index :
         query(queue, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = "
                                     "'index' AND sql IS NOT NULL "
                                     "ORDER BY name"))) {
        QStringList columns;
        for (const SqlValues& column :
             query(queue, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                   {show(index[0])}))
            columns.append(show(column[0]));
        text += QStringLiteral("index ") + show(index[0]) + QStringLiteral(" ON ") +
                show(index[1]) + QLatin1Char('(') + columns.join(QStringLiteral(", ")) +
                QStringLiteral(")\n");
    }
    return text;
}

}  // namespace quorlen::test
