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

// One file step of a change set written to the user's files.

struct JournalRecord {
    // Stored by name; the writer's own statements compare with these exact texts.
    enum class State { pending, written, undone, abandoned, interrupted, kept, restored };
    static QString toRaw(State state);
    static std::optional<State> fromRaw(QStringView raw);

    std::optional<qint64> id;  // absent until inserted
    qint64 change = 0;
    QString label;
    QString rootID;
    QString path;
    std::optional<QByteArray> original;
    std::optional<QByteArray> originalHash;
    std::optional<QByteArray> written;
    QByteArray writtenHash;
    bool removesFile = false;
    QStringList createdFolders;
    std::optional<qint64> undoOf;
    State state = State::pending;
    QDateTime createdAt;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<JournalRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<JournalRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const JournalRecord&) const = default;
};

}  // namespace quorlen
