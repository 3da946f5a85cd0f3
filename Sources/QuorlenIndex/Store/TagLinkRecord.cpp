/*
 * Names the tag link table and lists the columns its rows are encoded and decoded by, with the tag
 * alone as key.
 */
#include "Store/TagLinkRecord.h"

namespace quorlen {

const QString TagLinkRecord::tableName = QStringLiteral("tagLink");

const RecordColumns<TagLinkRecord>& TagLinkRecord::columnTable()
{
    static const RecordColumns<TagLinkRecord> table = {
        column<&TagLinkRecord::tag>(u"tag", ColumnRole::key),
        column<&TagLinkRecord::rootID>(u"rootID"),
        column<&TagLinkRecord::path>(u"path"),
    };
    return table;
}

}  // namespace quorlen
