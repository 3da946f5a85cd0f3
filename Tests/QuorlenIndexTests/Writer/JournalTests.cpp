/*
 * Checks the journal's bookkeeping against a real store, without writing any documents. Rows added
 * in one call form one change and share its number, and the states of those rows then decide
 * whether the change can be undone and whether pruning may drop it. Each test starts with an empty
 * journal, so the expected change numbers follow from the order of the calls.
 */
#include "Store/RecordTable.h"
#include "Writer/Journal.h"
#include "WriterTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using State = JournalRecord::State;

namespace {

// Builds a row whose content plays no part in these tests. The hashes are 32 bytes of filler and
// do not match the original and written bytes, so a test that compares hashes needs its own
// values.
JournalRecord row(State state = State::written, std::optional<qint64> undoOf = std::nullopt)
{
    JournalRecord record;
    record.label = QStringLiteral("Complete");
    record.rootID = QStringLiteral("R");
    record.path = QStringLiteral("a.md");
    record.original = QByteArray("a");
    record.originalHash = QByteArray(32, '\x01');
    record.written = QByteArray("b");
    record.writtenHash = QByteArray(32, '\x02');
    record.undoOf = undoOf;
    record.state = state;
    record.createdAt = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    return record;
}

// Adds all the rows as one change and returns its number. Numbers start at 1, so the 0 returned on
// failure matches no change.
qint64 add(Store& store, std::vector<JournalRecord> records)
{
    auto done = Journal::journal(store, std::move(records));
    EXPECT_TRUE(done.has_value());
    return done ? done->front().change : 0;
}

struct JournalTest : ::testing::Test {
    WriterFixture fixture;
    Store& store() { return fixture.store(); }
    // Tells a failed query, which fails the test, from a successful one that found nothing to
    // undo; both return nullopt.
    std::optional<qint64> lastUndoable()
    {
        auto change = Journal::lastUndoableChange(store());
        EXPECT_TRUE(change.has_value());
        return change ? *change : std::nullopt;
    }
};

TEST_F(JournalTest, ChangeNumbersCountUpAndIdsAreSet)
{
    auto first = Journal::journal(store(), {row(), row()});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)[0].change, 1);
    EXPECT_EQ((*first)[1].change, 1);
    EXPECT_LT(*(*first)[0].id, *(*first)[1].id);
    ASSERT_TRUE(
        Journal::setJournalState(store(), {*(*first)[0].id, *(*first)[1].id}, State::abandoned));
    // Abandoning both rows of change 1 does not free its number, so the next change is 2.
    EXPECT_EQ(add(store(), {row()}), 2);

    auto entries = Journal::journalEntries(store(), qint64(1));
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].state, State::abandoned);
    auto one = Journal::journalEntry(store(), *(*first)[1].id);
    ASSERT_TRUE(one.has_value() && one->has_value());
    EXPECT_EQ((*one)->change, 1);
    EXPECT_EQ(Journal::journalEntries(store(), State::written)->size(), 1u);
    // An empty id list succeeds and touches no row; it must not be taken to mean all rows.
    EXPECT_TRUE(Journal::setJournalState(store(), {}, State::pending).has_value());
    EXPECT_EQ(Journal::journalEntries(store(), State::written)->size(), 1u);
    EXPECT_TRUE(Journal::journalEntries(store(), State::pending)->empty());
}

TEST_F(JournalTest, LastUndoableChange)
{
    EXPECT_EQ(lastUndoable(), std::nullopt);
    add(store(), {row()});                  // 1: undoable
    add(store(), {row(State::abandoned)});  // 2: all abandoned
    EXPECT_EQ(lastUndoable(), 1);
    add(store(), {row(), row(State::interrupted)});  // 3: held back by an interrupted row
    EXPECT_EQ(lastUndoable(), 1);
    // A change that carries undoOf is not offered for undo itself, so the answer stays at 1.
    add(store(), {row(State::written, qint64(1))});  // 4: an undo
    EXPECT_EQ(lastUndoable(), 1);
    const auto third = Journal::journalEntries(store(), qint64(3));
    // Settling the interrupted row as kept releases change 3: its rows are now written and kept.
    ASSERT_TRUE(Journal::setJournalState(store(), {*(*third)[1].id}, State::kept));
    EXPECT_EQ(lastUndoable(), 3);
}

TEST_F(JournalTest, PruningKeepsTheNewestChangesAndUnsettledRows)
{
    add(store(), {row(State::interrupted)});  // 1
    add(store(), {row()});                    // 2
    add(store(), {row(State::pending)});      // 3
    for (int i = 4; i <= 205; ++i) add(store(), {row()});
    // The newest 200 changes are 6 to 205. Of the older ones, 1 is interrupted and 3 is pending,
    // so both stay, while 2, 4 and 5 go: 200 + 2 = 202 rows.
    ASSERT_TRUE(Journal::pruneJournal(store()).has_value());
    std::vector<qint64> changes;
    for (const JournalRecord& record : fixture.rows()) changes.push_back(record.change);
    ASSERT_EQ(changes.size(), 202u);
    EXPECT_EQ(changes[0], 1);
    EXPECT_EQ(changes[1], 3);
    EXPECT_EQ(changes[2], 6);
    EXPECT_EQ(changes.back(), 205);
}

}  // namespace
