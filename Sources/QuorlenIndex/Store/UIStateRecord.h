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

// A piece of interface state tied to an item by its anchor key.

struct UIStateRecord {
    QString key;
    QString anchor;  // anchor key
    QByteArray value;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<UIStateRecord, DatabaseError> decode(const Row& row);

    bool operator==(const UIStateRecord&) const = default;
};

}  // namespace quorlen
