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

// A suggestion the user put away. A tag choice has an empty root id and the lower-cased tag
// as its path.

struct DismissedSuggestionRecord {
    QString rootID;
    QString path;
    QString kind;  // "treatAsProject", "treatAsBlog", "testFolders", "tagChoice"

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<DismissedSuggestionRecord, DatabaseError> decode(const Row& row);

    bool operator==(const DismissedSuggestionRecord&) const = default;
};

}  // namespace quorlen
