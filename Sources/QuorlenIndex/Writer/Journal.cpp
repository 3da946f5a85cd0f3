/*
 * Runs the journal's SQL against the store, with each function opening one read or write
 * transaction and doing its work in the callback it passes in. A batch of writes enters through
 * `journal` under a shared change number, and `setJournalState` later moves its rows from state to
 * state by id. The remaining queries select by that number, by state or by both. States travel as
 * the raw text of `JournalRecord::toRaw`, so the queries depend on the table holding the same
 * text.
 */
#include "Journal.h"

#include "Store/RecordTable.h"

namespace quorlen::Journal {

namespace {

QString stateName(JournalRecord::State state)
{
    return JournalRecord::toRaw(state);
}

// Runs a query for a single integer and reads only the first column of the first row. No row, a
// NULL and a value of another type all give an empty optional, while a database failure stays an
// error. `MAX` over no rows still returns one row holding NULL, so callers see an empty table as
// "no value".
Result<std::optional<qint64>> optionalInteger(Database& db, const QString& sql,
                                              const SqlValues& arguments = {})
{
    auto statement = db.statement(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind(arguments); !bound) return std::unexpected(bound.error());
    auto stepped = statement->step();
    if (!stepped) return std::unexpected(stepped.error());
    if (!*stepped) return std::optional<qint64>();
    const SqlValue value = statement->column(0);
    if (const auto* number = std::get_if<qint64>(&value)) return std::optional<qint64>(*number);
    return std::optional<qint64>();
}

}  // namespace

Result<std::vector<JournalRecord>> journal(Store& store, std::vector<JournalRecord> records)
{
    return store.db().write([&](Database& db) -> Result<std::vector<JournalRecord>> {
        // The highest number is read in the same transaction that inserts the rows, so no other
        // writer can take the number in between.
        auto highest =
            optionalInteger(db, QStringLiteral(R"(SELECT MAX("change") FROM "journal")"));
        if (!highest) return std::unexpected(highest.error());
        // With 41 as the highest number every record of the batch gets 42; in an empty table the
        // fallback 0 makes it 1.
        const qint64 change = highest->value_or(0) + 1;
        for (JournalRecord& record : records) {
            record.change = change;
            // An id carried in from an earlier row is dropped, so the record goes in as a new row
            // and takes the id the insert reports.
            record.id.reset();
            auto id = RecordTable::insert(db, record);
            if (!id) return std::unexpected(id.error());
            record.id = *id;
        }
        return records;
    });
}

Result<void> setJournalState(Store& store, const std::vector<qint64>& ids,
                             JournalRecord::State state)
{
    // Returns before any SQL is built, so no transaction is opened for nothing.
    if (ids.empty()) return {};
    QStringList marks;
    // The state comes first because its placeholder precedes the id list. Three ids give `IN (?,
    // ?, ?)` and four arguments; marks and ids are appended in the same loop so that their counts
    // agree.
    SqlValues arguments{stateName(state)};
    for (qint64 id : ids) {
        marks.append(QStringLiteral("?"));
        arguments.emplace_back(id);
    }
    const QString sql = QStringLiteral(R"(UPDATE "journal" SET "state" = ? WHERE "id" IN ()") +
                        marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return store.db().write([&](Database& db) { return db.execute(sql, arguments); });
}

Result<std::vector<JournalRecord>> journalEntries(Store& store, qint64 change)
{
    return store.db().read([&](Database& db) {
        return RecordTable::fetch<JournalRecord>(db, QStringLiteral(R"("change" = ?)"), {change},
                                                 QStringLiteral(R"("id")"));
    });
}

Result<std::vector<JournalRecord>> journalEntries(Store& store, JournalRecord::State state)
{
    return store.db().read([&](Database& db) {
        return RecordTable::fetch<JournalRecord>(db, QStringLiteral(R"("state" = ?)"),
                                                 {stateName(state)}, QStringLiteral(R"("id")"));
    });
}

Result<std::optional<JournalRecord>> journalEntry(Store& store, qint64 id)
{
    return store.db().read(
        [&](Database& db) { return RecordTable::fetchOne<JournalRecord>(db, {id}); });
}

Result<std::vector<RootPath>> interruptedFiles(Store& store)
{
    static const QString sql =
        QStringLiteral(R"(SELECT DISTINCT "rootID", "path" FROM "journal" WHERE "state" = ?)");
    return store.db().read([&](Database& db) -> Result<std::vector<RootPath>> {
        auto statement = db.statement(sql);
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind({stateName(JournalRecord::State::interrupted)}); !bound)
            return std::unexpected(bound.error());
        std::vector<RootPath> files;
        while (true) {
            auto stepped = statement->step();
            if (!stepped) return std::unexpected(stepped.error());
            // The end of the rows is the only way out of the loop with a result; a failed step
            // discards the files gathered so far.
            if (!*stepped) return files;
            const SqlValue root = statement->column(0);
            const SqlValue path = statement->column(1);
            const auto* rootText = std::get_if<QString>(&root);
            const auto* pathText = std::get_if<QString>(&path);
            // A row whose root or path is not text is passed over rather than failing the whole
            // query.
            if (rootText && pathText) files.push_back(RootPath{*rootText, *pathText});
        }
    });
}

// Rows that belong to an undo are filtered out before grouping, so undoing never offers itself.
// Each comparison in `SUM` counts as 1 or 0: if change 7 has two written rows and change 8 one
// written and one pending, 8 is ruled out and the result is 7. With no group left, `MAX` gives
// NULL and the result is empty.
Result<std::optional<qint64>> lastUndoableChange(Store& store)
{
    static const QString sql = QStringLiteral(
        R"(SELECT MAX("change") FROM (SELECT "change" FROM "journal" WHERE "undoOf" IS NULL )"
        R"(GROUP BY "change" HAVING SUM("state" = ?) > 0 AND SUM("state" IN (?, ?)) = 0))");
    return store.db().read([&](Database& db) {
        return optionalInteger(
            db, sql,
            {stateName(JournalRecord::State::written), stateName(JournalRecord::State::pending),
             stateName(JournalRecord::State::interrupted)});
    });
}

Result<void> pruneJournal(Store& store, qint64 keep)
{
    // With 250 as the newest number and `keep` 200, rows up to change 50 go and 51 to 250 stay.
    // The count is of numbers, not of rows, so gaps in the numbering use up part of it. In an
    // empty table the comparison is with NULL and nothing is deleted.
    static const QString sql = QStringLiteral(
        R"(DELETE FROM "journal" WHERE "change" <= (SELECT MAX("change") FROM "journal") - ? )"
        R"(AND "state" NOT IN (?, ?))");
    return store.db().write([&](Database& db) {
        return db.execute(sql, {keep, stateName(JournalRecord::State::pending),
                                stateName(JournalRecord::State::interrupted)});
    });
}

}  // namespace quorlen::Journal
