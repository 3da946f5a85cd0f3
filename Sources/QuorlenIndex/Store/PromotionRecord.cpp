/*
 * Maps a promotion to its row.
 */
#include "Store/PromotionRecord.h"

namespace quorlen {

const QString PromotionRecord::tableName = QStringLiteral("promotion");

const RecordColumns<PromotionRecord>& PromotionRecord::columnTable()
{
    // Both columns form the key, so a row carries no data beyond its own presence.
    static const RecordColumns<PromotionRecord> table = {
        column<&PromotionRecord::rootID>(u"rootID", ColumnRole::key),
        column<&PromotionRecord::path>(u"path", ColumnRole::key),
    };
    return table;
}

}  // namespace quorlen
