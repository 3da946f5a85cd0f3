#pragma once

#include "Model/BoxedOptional.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Parsers/SectionFocusHeading.h"
#include "Store/DatabaseError.h"
#include "Store/PackedFacts.h"
#include "Store/PlanPhaseRecord.h"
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

// One indexed file: its identity on disk, what the scanner read of it and the facts it keeps
// so lists can be built without reading the file again.

struct FileRecord {
    QString rootID;
    QString path;
    qint64 inode = 0;
    double mtime = 0;  // seconds since 1970, nanoseconds as the fraction
    qint64 size = 0;
    std::optional<QByteArray> hash;  // SHA-256 of the content; none when not read
    bool evicted = false;            // the content was not on disk
    std::optional<QString> shape;    // raw TaskShape it was read with
    // Few files carry a review date, and the rows the snapshots keep hold no headings (they
    // are kept apart): boxed, so that every row does not keep room for them.
    BoxedOptional<QString> reviewedKey;  // "reviewed" or "updated"
    BoxedOptional<QString> reviewedDay;  // yyyy-MM-dd
    bool declaresProject = false;        // front matter has "project"
    // A plan's phases and a post's front-matter facts are kept in their compact stored form
    // and decoded when read (see PackedFacts): a launch reads every file's row, and few files'
    // are read again. The headings and note facts are read into every snapshot, which shares
    // their texts with the row, so they are kept decoded.
    PackedFacts<std::vector<PlanPhaseRecord>> plan;
    PackedFacts<PostFacts> post;
    std::optional<qint64> focusLine;
    BoxedOptional<std::vector<SectionFocus::Heading>> headings;
    std::optional<NoteFacts> note;

    static const QString tableName;
    // Each column once, in table order, with its field and how that is stored: the one list
    // that columns(), keyColumns(), encode() and decode() all follow.
    static const RecordColumns<FileRecord>& columnTable();
    // The table's columns, in table order; `encode()` gives one value per column in this order.
    static const QStringList& columns() { return columnTable().names(); }
    // The primary key's columns.
    static const QStringList& keyColumns() { return columnTable().keyNames(); }
    std::expected<SqlValues, DatabaseError> encode() const { return columnTable().encode(*this); }
    static std::expected<FileRecord, DatabaseError> decode(const Row& row)
    {
        return columnTable().decode(row);
    }

    bool operator==(const FileRecord&) const = default;
};

}  // namespace quorlen
