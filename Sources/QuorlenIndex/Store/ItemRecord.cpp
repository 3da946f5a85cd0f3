#include "Store/ItemRecord.h"

namespace quorlen {

const QString ItemRecord::tableName = QStringLiteral("item");

const RecordColumns<ItemRecord>& ItemRecord::columnTable()
{
    using Payload = JsonColumn<StoredItem, &StoredItem::toJson, &StoredItem::fromJson>;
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
        column<&ItemRecord::payload, Payload>(u"payload"),
    };
    return table;
}

}  // namespace quorlen
