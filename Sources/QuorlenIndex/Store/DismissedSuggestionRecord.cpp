/*
 * Ties the record to its table through one list built on first use; all three columns form the
 * key, so a row holds nothing beyond the fact that it exists.
 */
#include "Store/DismissedSuggestionRecord.h"

namespace quorlen {

const QString DismissedSuggestionRecord::tableName = QStringLiteral("dismissedSuggestion");

const RecordColumns<DismissedSuggestionRecord>& DismissedSuggestionRecord::columnTable()
{
    static const RecordColumns<DismissedSuggestionRecord> table = {
        column<&DismissedSuggestionRecord::rootID>(u"rootID", ColumnRole::key),
        column<&DismissedSuggestionRecord::path>(u"path", ColumnRole::key),
        column<&DismissedSuggestionRecord::kind>(u"kind", ColumnRole::key),
    };
    return table;
}

}  // namespace quorlen
