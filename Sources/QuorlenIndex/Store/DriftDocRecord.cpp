/*
 * Lists the table's three columns once, on first use; `rootID` and `projectPath` form the key,
 * leaving `doc` as the only other value.
 */
#include "Store/DriftDocRecord.h"

namespace quorlen {

const QString DriftDocRecord::tableName = QStringLiteral("driftDoc");

const RecordColumns<DriftDocRecord>& DriftDocRecord::columnTable()
{
    static const RecordColumns<DriftDocRecord> table = {
        column<&DriftDocRecord::rootID>(u"rootID", ColumnRole::key),
        column<&DriftDocRecord::projectPath>(u"projectPath", ColumnRole::key),
        column<&DriftDocRecord::doc>(u"doc"),
    };
    return table;
}

}  // namespace quorlen
