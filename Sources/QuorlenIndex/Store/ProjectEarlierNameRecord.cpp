/*
 * Ties an earlier name's fields to their columns, in one list that both encoding and decoding
 * walk.
 */
#include "Store/ProjectEarlierNameRecord.h"

namespace quorlen {

const QString ProjectEarlierNameRecord::tableName = QStringLiteral("projectEarlierName");

const RecordColumns<ProjectEarlierNameRecord>& ProjectEarlierNameRecord::columnTable()
{
    // With the name in the key, a project can have several rows, but no name twice.
    static const RecordColumns<ProjectEarlierNameRecord> table = {
        column<&ProjectEarlierNameRecord::rootID>(u"rootID", ColumnRole::key),
        column<&ProjectEarlierNameRecord::path>(u"path", ColumnRole::key),
        column<&ProjectEarlierNameRecord::name>(u"name", ColumnRole::key),
        column<&ProjectEarlierNameRecord::position>(u"position"),
    };
    return table;
}

}  // namespace quorlen
