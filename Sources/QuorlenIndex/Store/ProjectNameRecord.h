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

// The name the user gave a project, shown in place of its detected name.

struct ProjectNameRecord {
    QString rootID;
    QString path;
    QString name;

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<ProjectNameRecord, DatabaseError> decode(const Row& row);

    bool operator==(const ProjectNameRecord&) const = default;
};

}  // namespace quorlen
