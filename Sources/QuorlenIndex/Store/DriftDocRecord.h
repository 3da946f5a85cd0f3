#pragma once

#include "Store/DatabaseError.h"
#include "Store/Row.h"
#include "Store/SqlValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace quorlen {

// The document the user chose for a project's doc-drift check.

struct DriftDocRecord {
    QString rootID;
    QString projectPath;
    QString doc;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<DriftDocRecord, DatabaseError> decode(const Row& row);

    bool operator==(const DriftDocRecord&) const = default;
};

}  // namespace quorlen
