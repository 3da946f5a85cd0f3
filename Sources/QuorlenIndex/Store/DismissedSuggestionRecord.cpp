#include "Store/DismissedSuggestionRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString DismissedSuggestionRecord::tableName = QStringLiteral("dismissedSuggestion");

const QStringList& DismissedSuggestionRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("kind"),
    };
    return list;
}

const QStringList& DismissedSuggestionRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path"),
                                     QStringLiteral("kind")};
    return list;
}

std::expected<SqlValues, DatabaseError> DismissedSuggestionRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(kind);
    return values;
}

std::expected<DismissedSuggestionRecord, DatabaseError> DismissedSuggestionRecord::decode(
    const Row& row)
{
    DismissedSuggestionRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.kind, row.text(u"kind"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
