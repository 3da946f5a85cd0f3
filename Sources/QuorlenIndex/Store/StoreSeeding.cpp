/*
 * Reads the stored items of the chosen kinds, rebuilds each one from its payload and writes a seen
 * mark for those that are open. The work runs in two passes: the marks are first gathered in
 * memory while the select is stepped through, then inserted one by one. A read, decoding or insert
 * error ends the run and is returned to the caller.
 */
#include "Store/StoreSeeding.h"

#include "Store/IndexLog.h"
#include "Store/Row.h"
#include "Store/StoredItem.h"
#include "Store/ValueStorage.h"

#include <vector>

namespace quorlen {

namespace {

using Void = std::expected<void, DatabaseError>;

}  // namespace

std::expected<void, DatabaseError> StoreSeeding::seedIdeaSeen(Database& db, Kinds kinds,
                                                              const QDateTime& now)
{
    struct Mark {
        QString rootID;
        QString path;
        QString key;
    };
    // Filled inside the block below, whose end destroys the select statement, so no read of the
    // item table is still open when the inserts start.
    std::vector<Mark> marks;
    {
        auto statement = db.statement(
            kinds == Kinds::ideas
                ? QStringLiteral(
                      "SELECT \"rootID\", \"path\", \"payload\" FROM \"item\" WHERE \"kind\" = ?")
                : QStringLiteral("SELECT \"rootID\", \"path\", \"payload\" FROM \"item\" WHERE "
                                 "\"kind\" <> ?"));
        if (!statement) return std::unexpected(statement.error());
        // Both queries bind the same word; only the operator differs, so the two kinds split the
        // table between them.
        if (auto bound = statement->bind({QStringLiteral("idea")}); !bound) return bound;
        auto read = forEachRow(*statement, [&](const Row& row) -> Void {
            auto rootID = row.text(u"rootID");
            auto path = row.text(u"path");
            auto payload = row.json(u"payload");
            if (!rootID || !path || !payload)
                return std::unexpected(!rootID ? rootID.error()
                                       : !path ? path.error()
                                               : payload.error());
            // A payload with a missing or mistyped member ends the seeding here, while one that
            // decodes but holds a word unknown to this version is only skipped below.
            auto stored = StoredItem::fromJson(*payload);
            if (!stored) return std::unexpected(stored.error());
            auto item = stored->item(*path);
            if (!item) {
                // A row written by a newer reader: it stays, without a seen mark.
                qCDebug(lcIndex) << "no seen mark for an item this version cannot rebuild, in"
                                 << *path;
                return {};
            }
            if (item->status == ItemStatus::open)
                marks.push_back({*rootID, *path, StoredItem::seenKey(item->anchor)});
            return {};
        });
        if (!read) return read;
    }
    const SqlValue firstSeen = ValueStorage::date(now);
    // Two open items of one file with the same heading and text give the same key, so the list can
    // hold equal marks; OR IGNORE lets a repeat pass without an error when it meets a uniqueness
    // constraint.
    for (const Mark& mark : marks) {
        auto inserted = db.execute(
            QStringLiteral("INSERT OR IGNORE INTO \"ideaSeen\" (\"rootID\", \"path\", \"key\", "
                           "\"firstSeen\", \"onFirstRead\") VALUES (?, ?, ?, ?, ?)"),
            {mark.rootID, mark.path, mark.key, firstSeen, ValueStorage::boolean(true)});
        if (!inserted) return inserted;
    }
    return {};
}

}  // namespace quorlen
