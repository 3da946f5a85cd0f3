/*
 * Lists a project's columns once, for writing and reading its row.
 */
#include "Store/ProjectRecord.h"

namespace quorlen {

const QString ProjectRecord::tableName = QStringLiteral("project");

const RecordColumns<ProjectRecord>& ProjectRecord::columnTable()
{
    // The order here sets the order of encoded values: rootID is value 0, path value 1, and
    // RecordTable::keyOf picks the key by those positions. Decoding goes by column name instead.
    static const RecordColumns<ProjectRecord> table = {
        column<&ProjectRecord::rootID>(u"rootID", ColumnRole::key),
        column<&ProjectRecord::path>(u"path", ColumnRole::key),
        column<&ProjectRecord::name>(u"name"),
        column<&ProjectRecord::signalNames>(u"signals"),
        column<&ProjectRecord::lastCommit>(u"lastCommit"),
        column<&ProjectRecord::branch>(u"branch"),
        column<&ProjectRecord::remote>(u"remote"),
        column<&ProjectRecord::commits>(u"commits"),  // added after the two above
        column<&ProjectRecord::localCommits>(u"localCommits"),
        column<&ProjectRecord::started>(u"started"),
    };
    return table;
}

}  // namespace quorlen
