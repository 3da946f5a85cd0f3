#pragma once

#include "Model/Calendar.h"
#include "Model/Item.h"
#include "Store/DatabaseError.h"
#include "Store/FileRecord.h"
#include "Store/PreparedItemRows.h"
#include "Store/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>
#include <thread>
#include <vector>

namespace quorlen {

// One file's save with every row already encoded, so the encoding can run on any thread and
// the thread that owns the database only binds and steps. `Store::save(const WriteBlock&, ...)`
// writes many of them in one transaction; a one-file save writes one the same way.
struct FileSave {
    // One item as its row and the keys of its seen mark.
    using ItemRow = PreparedItemRow;

    // The file's key. The rest of its record lives on only as `values`: the record's decoded
    // headings and facts are let go where they were made, not held until the block is written.
    QString rootID;
    QString path;
    SqlValues values;  // the file table's columns, in order
    // Replacement items; none keeps the stored items.
    std::optional<PreparedItemRows> items;
    // The caller knows there is no stored row for this file: plain inserts, no reads first.
    bool isNew = false;
    // The thread that made it, whose allocator holds most of its memory (see `SaveHandBack`).
    std::thread::id madeOn = std::this_thread::get_id();

    // Encodes the record and the items. `moment` decides which items count as snoozed in
    // their rows; `calendar` reads their snooze days.
    static std::expected<FileSave, DatabaseError> make(
        FileRecord record, const std::optional<std::vector<Item>>& items, bool isNew,
        const QDateTime& moment, const Calendar& calendar);
    // The same, letting each item go once its row is made: a big file's items and rows are not
    // both held whole.
    static std::expected<FileSave, DatabaseError> make(FileRecord record,
                                                       std::optional<std::vector<Item>>&& items,
                                                       bool isNew, const QDateTime& moment,
                                                       const Calendar& calendar);
};

}  // namespace quorlen
