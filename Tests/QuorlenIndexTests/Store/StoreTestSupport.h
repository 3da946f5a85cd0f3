#pragma once

#include "Store/Database.h"
#include "Store/DatabaseQueue.h"
#include "Store/SqlValue.h"

#include "Support/Printers.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorlen {
class Store;
}

namespace quorlen::test {

// A store in memory; fails the test (and gives none) when it cannot be opened.
std::unique_ptr<Store> memoryStore();

// Every row of a query, each as its list of values; fails the test on an error.
std::vector<SqlValues> query(Database& db, const QString& sql, const SqlValues& arguments = {});
std::vector<SqlValues> query(DatabaseQueue& queue, const QString& sql,
                             const SqlValues& arguments = {});
void execute(DatabaseQueue& queue, const QString& sql, const SqlValues& arguments = {});

// The schema as SQLite keeps it: one line per table and index, "type name: sql", by name.
QString schemaText(DatabaseQueue& queue);
// One line per column: "table.column TYPE [NOT NULL] [DEFAULT x] [PK n]", tables by name,
// columns in table order, then "index name ON table(columns)" lines.
QString columnText(DatabaseQueue& queue);

}  // namespace quorlen::test
