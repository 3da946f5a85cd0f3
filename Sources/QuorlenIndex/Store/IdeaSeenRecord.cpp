/*
 * Binds a seen mark to its row in "ideaSeen". Root, path and key identify it together, so one file
 * can have many marks and the same key can recur in another file; the time and the two flags are
 * plain values.
 */
#include "Store/IdeaSeenRecord.h"

namespace quorlen {

const QString IdeaSeenRecord::tableName = QStringLiteral("ideaSeen");

const RecordColumns<IdeaSeenRecord>& IdeaSeenRecord::columnTable()
{
    static const RecordColumns<IdeaSeenRecord> table = {
        column<&IdeaSeenRecord::rootID>(u"rootID", ColumnRole::key),
        column<&IdeaSeenRecord::path>(u"path", ColumnRole::key),
        column<&IdeaSeenRecord::key>(u"key", ColumnRole::key),
        column<&IdeaSeenRecord::firstSeen>(u"firstSeen"),
        column<&IdeaSeenRecord::onFirstRead>(u"onFirstRead"),
        column<&IdeaSeenRecord::staleSquashed>(u"staleSquashed"),
    };
    return table;
}

}  // namespace quorlen
