#pragma once

#include "Store/DatabaseError.h"
#include "Store/RecordColumns.h"
#include "Store/Row.h"
#include "Store/SqlValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace quorlen {

// When a done item was first seen done, keyed by its watched folder and its anchor key (kept
// by file: the anchor names the file it is in).

struct DoneSeenRecord {
    QString anchor;  // anchor key
    QString rootID;
    QString path;
    QDateTime firstSeen;
    bool onFirstRead = false;  // made at the first reading of its file
    bool squashed = false;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<DoneSeenRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<DoneSeenRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const DoneSeenRecord&) const = default;
};

}  // namespace quorlen
