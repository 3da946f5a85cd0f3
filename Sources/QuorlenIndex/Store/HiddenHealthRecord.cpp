/*
 * Binds a hidden check to the "hiddenHealth" table. All three columns belong to the key, so a row
 * says what it says by existing and holds nothing to update.
 */
#include "Store/HiddenHealthRecord.h"

namespace quorlen {

const QString HiddenHealthRecord::tableName = QStringLiteral("hiddenHealth");

const RecordColumns<HiddenHealthRecord>& HiddenHealthRecord::columnTable()
{
    static const RecordColumns<HiddenHealthRecord> table = {
        column<&HiddenHealthRecord::rootID>(u"rootID", ColumnRole::key),
        column<&HiddenHealthRecord::projectPath>(u"projectPath", ColumnRole::key),
        column<&HiddenHealthRecord::check>(u"check", ColumnRole::key),
    };
    return table;
}

}  // namespace quorlen
