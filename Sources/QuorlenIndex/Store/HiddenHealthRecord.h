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

// A hidden health check of a project: a whole check, or "missingSetup:" and a file name.

struct HiddenHealthRecord {
    QString rootID;
    QString projectPath;
    QString check;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<HiddenHealthRecord, DatabaseError> decode(const Row& row);

    bool operator==(const HiddenHealthRecord&) const = default;
};

}  // namespace quorlen
