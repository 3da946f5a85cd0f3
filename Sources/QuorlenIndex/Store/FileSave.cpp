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

std::expected<FileSave::ItemRow, DatabaseError> itemRow(const Item& item, const FileRecord& file,
                                                        const QDateTime& moment,
                                                        const Calendar& calendar)
{
    FileSave::ItemRow row;
    // Keys first: a key that cannot be made fails the save before anything is written.
    if (item.status == ItemStatus::done) {
        auto key = ValueStorage::json(item.anchor.toJson());
        if (!key) return std::unexpected(key.error());
        row.doneKey = std::move(*key);
    }
    row.seenKey = StoredItem::seenKey(item.anchor);
    auto encoded = itemRecord(item, file.rootID, file.path, moment, calendar).encode();
    if (!encoded) return std::unexpected(encoded.error());
    row.values = std::move(*encoded);
    return row;
}

// The save's record and item rows, each item passed to `take` in turn.
template <typename Items, typename Take>
std::expected<FileSave, DatabaseError> made(FileRecord record, Items& items, bool isNew,
                                            const QDateTime& moment, const Calendar& calendar,
                                            Take take)
{
    FileSave save;
    auto values = record.encode();
    if (!values) return std::unexpected(values.error());
    save.values = std::move(*values);
    save.isNew = isNew;
    if (items) {
        std::vector<FileSave::ItemRow> rows;
        rows.reserve(items->size());
        for (auto& item : *items) {
            auto row = itemRow(item, record, moment, calendar);
            if (!row) return std::unexpected(row.error());
            rows.push_back(std::move(*row));
            take(item);
        }
        save.items = std::move(rows);
    }
    save.record = std::move(record);
    return save;
}

}  // namespace

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      const std::optional<std::vector<Item>>& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    return made(std::move(record), items, isNew, moment, calendar, [](const Item&) {});
}

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      std::optional<std::vector<Item>>&& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    auto save =
        made(std::move(record), items, isNew, moment, calendar, [](Item& item) { item = Item(); });
    items.reset();
    return save;
}

}  // namespace quorlen
