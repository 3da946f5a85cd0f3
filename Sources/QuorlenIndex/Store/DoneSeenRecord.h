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

// When a done item was first seen done, keyed by its anchor key.

struct DoneSeenRecord {
    QString anchor;  // anchor key
    QString rootID;
    QString path;
    QDateTime firstSeen;
    bool onFirstRead = false;  // made at the first reading of its file
    bool squashed = false;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<DoneSeenRecord, DatabaseError> decode(const Row& row);

    bool operator==(const DoneSeenRecord&) const = default;
};

}  // namespace quorlen
