/*
 * Builds the column list that ties each field of a record to its name in the `rootState` table,
 * with `rootID` as the key.
 */
#include "Store/RootStateRecord.h"

namespace quorlen {

const QString RootStateRecord::tableName = QStringLiteral("rootState");

const RecordColumns<RootStateRecord>& RootStateRecord::columnTable()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static const RecordColumns<RootStateRecord> table = {
        column<&RootStateRecord::rootID>(u"rootID", ColumnRole::key),
        column<&RootStateRecord::eventID>(u"eventID"),
        column<&RootStateRecord::deviceUUID>(u"deviceUUID"),
        column<&RootStateRecord::configHash>(u"configHash"),
        column<&RootStateRecord::configProblems>(u"configProblems"),
        column<&RootStateRecord::scannedAt>(u"scannedAt"),
    };
    return table;
}

}  // namespace quorlen
