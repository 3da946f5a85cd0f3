#pragma once

#include "Store/DatabaseError.h"
#include "Store/RecordColumns.h"
#include "Store/Row.h"
#include "Store/SqlValue.h"
#include "Store/StoredItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace quorlen {

// One item row: the item whole as its payload, with the columns lists filter and sort on.

struct ItemRecord {
    std::optional<qint64> id;  // absent until inserted
    QString rootID;
    QString path;
    qint64 line = 0;
    QString kind;                    // raw ItemKind
    QString status;                  // "open" or "done"
    std::optional<qint64> priority;  // 0 (p0) to 4 (p4)
    bool focus = false;
    bool snoozed = false;  // snoozed when the row was written
    StoredItem payload;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<ItemRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<ItemRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    // The stored item of a payload column's value: the compact form, or the JSON text of rows
    // written before it.
    static std::expected<StoredItem, DatabaseError> payloadFrom(const SqlValue& stored);

    bool operator==(const ItemRecord&) const = default;
};

}  // namespace quorlen
