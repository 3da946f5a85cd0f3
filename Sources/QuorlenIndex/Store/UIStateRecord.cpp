/*
 * Names the interface state table and lists its columns; key and anchor together form the primary
 * key, so a key can recur under other anchors.
 */
#include "Store/UIStateRecord.h"

namespace quorlen {

const QString UIStateRecord::tableName = QStringLiteral("uiState");

const RecordColumns<UIStateRecord>& UIStateRecord::columnTable()
{
    static const RecordColumns<UIStateRecord> table = {
        column<&UIStateRecord::key>(u"key", ColumnRole::key),
        column<&UIStateRecord::anchor>(u"anchor", ColumnRole::key),
        column<&UIStateRecord::value>(u"value"),
    };
    return table;
}

}  // namespace quorlen
