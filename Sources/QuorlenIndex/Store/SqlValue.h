#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <variant>
#include <vector>

namespace quorlen {

// One value as SQLite holds it: NULL, INTEGER, REAL, TEXT or BLOB. Statements only ever take
// values through binding, never pasted into their text.
using SqlValue = std::variant<std::nullptr_t, qint64, double, QString, QByteArray>;
using SqlValues = std::vector<SqlValue>;

}  // namespace quorlen
