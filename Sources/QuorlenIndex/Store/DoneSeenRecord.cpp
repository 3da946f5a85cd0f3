/*
 * Ties the record to its table through one list built on first use, whose order differs from the
 * struct's: `rootID` and `path` come before `anchor`, and these three form the key.
 */
#include "Store/DoneSeenRecord.h"

namespace quorlen {

const QString DoneSeenRecord::tableName = QStringLiteral("doneSeen");

const RecordColumns<DoneSeenRecord>& DoneSeenRecord::columnTable()
{
    static const RecordColumns<DoneSeenRecord> table = {
        column<&DoneSeenRecord::rootID>(u"rootID", ColumnRole::key),
        column<&DoneSeenRecord::path>(u"path", ColumnRole::key),
        column<&DoneSeenRecord::anchor>(u"anchor", ColumnRole::key),
        column<&DoneSeenRecord::firstSeen>(u"firstSeen"),
        column<&DoneSeenRecord::onFirstRead>(u"onFirstRead"),
        column<&DoneSeenRecord::squashed>(u"squashed"),
    };
    return table;
}

}  // namespace quorlen
