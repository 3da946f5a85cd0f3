#include "Store/FileSave.h"

#include "Store/ItemRecord.h"
#include "Store/StoredItem.h"
#include "Store/ValueStorage.h"

#include <iterator>
#include <type_traits>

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

// The items from `done` on, moved to a vector of their own size so the room of those already
// turned into rows is let go. Done each time an eighth of the items left are rows: the moves
// add up to seven passes over the items, cheap beside encoding them, and the old and the new
// vector are held together only while the rest is small.
void dropMade(std::vector<Item>& items, size_t done)
{
    std::vector<Item> rest;
    rest.reserve(items.size() - done);
    std::move(items.begin() + std::ptrdiff_t(done), items.end(), std::back_inserter(rest));
    items = std::move(rest);
}

// The save's record and item rows. With `handedOver`, each item is let go once its row is
// made, the room of the items let go along the way.
template <typename Items>
std::expected<FileSave, DatabaseError> made(FileRecord record, Items& items, bool isNew,
                                            const QDateTime& moment, const Calendar& calendar,
                                            bool handedOver)
{
    FileSave save;
    auto values = record.encode();
    if (!values) return std::unexpected(values.error());
    save.values = std::move(*values);
    save.isNew = isNew;
    if (items) {
        PreparedItemRows rows;
        // A few thousand items are not worth the moves.
        constexpr size_t fewItems = 4096;
        size_t done = 0;
        while (done < items->size()) {
            auto& item = (*items)[done];
            auto row = itemRow(item, record, moment, calendar);
            if (!row) return std::unexpected(row.error());
            rows.append(*row);
            ++done;
            if constexpr (!std::is_const_v<std::remove_reference_t<decltype(*items)>>) {
                if (handedOver) {
                    item = Item();
                    if (done >= fewItems && done * 8 >= items->size()) {
                        dropMade(*items, done);
                        done = 0;
                    }
                }
            }
        }
        rows.squeeze();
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
    return made(std::move(record), items, isNew, moment, calendar, false);
}

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      std::optional<std::vector<Item>>&& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    auto save = made(std::move(record), items, isNew, moment, calendar, true);
    items.reset();
    return save;
}

}  // namespace quorlen
