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

// One earlier name of a project, at its place in the project's list.

struct ProjectEarlierNameRecord {
    QString rootID;
    QString path;
    QString name;
    qint64 position = 0;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<ProjectEarlierNameRecord, DatabaseError> decode(const Row& row);

    bool operator==(const ProjectEarlierNameRecord&) const = default;
};

}  // namespace quorlen
