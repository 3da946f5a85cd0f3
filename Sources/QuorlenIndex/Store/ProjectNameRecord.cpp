/*
 * Maps a project's chosen name to its table row.
 */
#include "Store/ProjectNameRecord.h"

namespace quorlen {

const QString ProjectNameRecord::tableName = QStringLiteral("projectName");

const RecordColumns<ProjectNameRecord>& ProjectNameRecord::columnTable()
{
    // Built on the first call, then shared. The name is outside the key, so a project has at most
    // one.
    static const RecordColumns<ProjectNameRecord> table = {
        column<&ProjectNameRecord::rootID>(u"rootID", ColumnRole::key),
        column<&ProjectNameRecord::path>(u"path", ColumnRole::key),
        column<&ProjectNameRecord::name>(u"name"),
    };
    return table;
}

}  // namespace quorlen
