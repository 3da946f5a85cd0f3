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

// One earlier name of a project, at its place in the project's list.

struct ProjectEarlierNameRecord {
    QString rootID;
    QString path;
    QString name;
    qint64 position = 0;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<ProjectEarlierNameRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<ProjectEarlierNameRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const ProjectEarlierNameRecord&) const = default;
};

}  // namespace quorlen
