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
#include <vector>

namespace quorlen {

// A project found in a watched folder, with its detection signals and git facts. Fields are
// matched to columns by name, so their order differs from the table's.

struct ProjectRecord {
    QString rootID;
    QString path;
    QString name;
    QStringList signalNames;  // column "signals" ("signals" is a Qt keyword macro): "git", "hugo",
                              // "promoted", "site", "vault"
    std::optional<QDateTime> lastCommit;
    std::vector<double> commits;  // commit times in seconds since 1970
    std::optional<QString> branch;
    std::optional<QString> remote;  // URL of "origin"
    std::optional<qint64> localCommits;
    std::optional<double> started;  // repository start, seconds since 1970

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<ProjectRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<ProjectRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const ProjectRecord&) const = default;
};

}  // namespace quorlen
