#include "Store/FileSave.h"

#include "Store/ItemRecord.h"
#include "Store/StoredItem.h"
#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

ItemRecord itemRecord(const Item& item, const QString& rootID, const QString& path,
                      const QDateTime& moment, const Calendar& calendar)
{
    ItemRecord record;
    record.rootID = rootID;
    record.path = path;
    record.line = item.line;
    record.kind = toRaw(item.kind);
    record.status =
        item.status == ItemStatus::done ? QStringLiteral("done") : QStringLiteral("open");
    if (auto priority = item.priority()) record.priority = priority->toRaw();
    record.focus = item.isFocus();
    record.snoozed = item.isSnoozed(moment, calendar);
    record.payload = StoredItem(item);
    return record;
}

}  // namespace

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      const std::optional<std::vector<Item>>& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    FileSave save;
    auto values = record.encode();
    if (!values) return std::unexpected(values.error());
    save.values = std::move(*values);
    save.isNew = isNew;
    if (items) {
        std::vector<ItemRow> rows;
        rows.reserve(items->size());
        for (const Item& item : *items) {
            ItemRow row;
            // Keys first: a key that cannot be made fails the save before anything is written.
            if (item.status == ItemStatus::done) {
                auto key = ValueStorage::json(item.anchor.toJson());
                if (!key) return std::unexpected(key.error());
                row.doneKey = std::move(*key);
            }
            row.seenKey = StoredItem::seenKey(item.anchor);
            auto encoded = itemRecord(item, record.rootID, record.path, moment, calendar).encode();
            if (!encoded) return std::unexpected(encoded.error());
            row.values = std::move(*encoded);
            rows.push_back(std::move(row));
        }
        save.items = std::move(rows);
    }
    save.record = std::move(record);
    return save;
}

}  // namespace quorlen
