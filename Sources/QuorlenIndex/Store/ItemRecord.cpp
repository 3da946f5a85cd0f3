#include "Store/ItemRecord.h"

#include "Store/StoredItemCoding.h"

namespace quorlen {

namespace {

// The payload column: written in the compact form (a blob); read in that form or, for rows
// written before it, as the JSON text they hold.
struct PayloadColumn {
    using Value = StoredItem;

    static std::expected<SqlValue, DatabaseError> encode(const StoredItem& value)
    {
        return SqlValue(StoredItemCoding::toBinary(value));
    }

    static std::expected<StoredItem, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto stored = row.value(column);
        if (!stored) return std::unexpected(stored.error());
        if (std::holds_alternative<QByteArray>(*stored) || std::holds_alternative<QString>(*stored))
            return ItemRecord::payloadFrom(*stored);
        // NULL or a number: the JSON reader says what is wrong, as it did before.
        using Json = JsonColumn<StoredItem, &StoredItem::toJson, &StoredItem::fromJson>;
        return Json::decode(row, column);
    }
};

}  // namespace

std::expected<StoredItem, DatabaseError> ItemRecord::payloadFrom(const SqlValue& stored)
{
    if (const auto* bytes = std::get_if<QByteArray>(&stored))
        return StoredItemCoding::fromBinary(*bytes);
    if (const auto* text = std::get_if<QString>(&stored))
        return StoredItemCoding::fromJsonText(*text);
    return std::unexpected(
        DatabaseError::decoding(QStringLiteral("column payload does not hold %1")
                                    .arg(std::holds_alternative<std::nullptr_t>(stored)
                                             ? QStringLiteral("JSON (it is NULL)")
                                             : QStringLiteral("JSON"))));
}

const QString ItemRecord::tableName = QStringLiteral("item");

const RecordColumns<ItemRecord>& ItemRecord::columnTable()
{
    static const RecordColumns<ItemRecord> table = {
        column<&ItemRecord::id>(u"id", ColumnRole::key),
        column<&ItemRecord::rootID>(u"rootID"),
        column<&ItemRecord::path>(u"path"),
        column<&ItemRecord::line>(u"line"),
        column<&ItemRecord::kind>(u"kind"),
        column<&ItemRecord::status>(u"status"),
        column<&ItemRecord::priority>(u"priority"),
        column<&ItemRecord::focus>(u"focus"),
        column<&ItemRecord::snoozed>(u"snoozed"),
        column<&ItemRecord::payload, PayloadColumn>(u"payload"),
    };
    return table;
}

}  // namespace quorlen
