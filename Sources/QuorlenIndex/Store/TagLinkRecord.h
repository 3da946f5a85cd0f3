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

// A tag linked to a project (root id and path both set) or unlinked from every project
// (both absent).

struct TagLinkRecord {
    QString tag;  // lower-cased
    std::optional<QString> rootID;
    std::optional<QString> path;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<TagLinkRecord, DatabaseError> decode(const Row& row);

    bool operator==(const TagLinkRecord&) const = default;
};

}  // namespace quorlen
