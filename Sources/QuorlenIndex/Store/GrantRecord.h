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

// A watched folder the user added: its bookmark, its path and its place in the folder list.

struct GrantRecord {
    QString rootID;  // a new UUID's text form
    QByteArray bookmark;
    QString path;         // absolute path when added
    qint64 position = 0;  // ascending in the folder list; gaps allowed
    QDateTime addedAt;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<GrantRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<GrantRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const GrantRecord&) const = default;
};

}  // namespace quorlen
