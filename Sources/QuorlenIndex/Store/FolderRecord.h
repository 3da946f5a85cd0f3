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

// One folder a walk went through.

struct FolderRecord {
    QString rootID;
    QString path;
    QStringList markers;          // marker files and folders found in it
    qint64 chapterFiles = 0;      // how many of its files are numbered chapters
    qint64 symlinkedFolders = 0;  // symbolic links to folders (never followed)
    QStringList symlinks;         // names of the symbolic links kept

    static const QString tableName;
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns();
    // The primary key's columns.
    static const QStringList& keyColumns();
    std::expected<SqlValues, DatabaseError> encode() const;
    static std::expected<FolderRecord, DatabaseError> decode(const Row& row);

    bool operator==(const FolderRecord&) const = default;
};

}  // namespace quorlen
