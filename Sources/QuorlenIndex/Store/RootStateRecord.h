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

// One watched folder's scanning state: where its file-system events were handled up to, and
// the walk key and settings problems found when the state was saved.

struct RootStateRecord {
    QString rootID;
    std::optional<qint64> eventID;  // NULL: no saved position, walk in full
    std::optional<QString> deviceUUID;
    std::optional<QByteArray> configHash;  // the walk key when saved
    QStringList configProblems;
    std::optional<QDateTime> scannedAt;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<RootStateRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<RootStateRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const RootStateRecord&) const = default;
};

}  // namespace quorlen
