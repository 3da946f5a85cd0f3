/*
 * Binds a grant's fields to the columns of the "rootGrant" table. The key is rootID alone, so
 * bookmark, path and position can change without the row becoming another one.
 */
#include "Store/GrantRecord.h"

namespace quorlen {

const QString GrantRecord::tableName = QStringLiteral("rootGrant");

const RecordColumns<GrantRecord>& GrantRecord::columnTable()
{
    static const RecordColumns<GrantRecord> table = {
        column<&GrantRecord::rootID>(u"rootID", ColumnRole::key),
        column<&GrantRecord::bookmark>(u"bookmark"),
        column<&GrantRecord::path>(u"path"),
        column<&GrantRecord::position>(u"position"),
        column<&GrantRecord::addedAt>(u"addedAt"),
    };
    return table;
}

}  // namespace quorlen
