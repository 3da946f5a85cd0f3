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

// One folder a walk went through.

struct FolderRecord {
    QString rootID;
    QString path;
    QStringList markers;          // marker files and folders found in it
    qint64 chapterFiles = 0;      // how many of its files are numbered chapters
    qint64 symlinkedFolders = 0;  // symbolic links to folders (never followed)
    QStringList symlinks;         // names of the symbolic links kept

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<FolderRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<FolderRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const FolderRecord&) const = default;
};

}  // namespace quorlen
