/*
 * Builds the state a crash leaves behind, pending journal rows beside files with chosen bytes, and
 * checks how the writer sorts it out. Each test journals its rows first and then calls recover,
 * which judges them; rows found interrupted are settled by resolve, either keeping the file or
 * restoring the original. Restoring over bytes that match neither version needs a further
 * confirmation. Later tests cover a journal that fails after the file was restored, and the block
 * on new changes while a file is unsettled.
 */
#include "Writer/Journal.h"
#include "WriterTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using State = JournalRecord::State;

namespace {

struct RecoveryTest : ::testing::Test {
    WriterFixture fixture;

    // Journals one pending row by hand, as a crash right after the journal leaves it.
    qint64 pending(const QString& path, std::optional<QByteArray> original,
                   std::optional<QByteArray> written, const QStringList& folders = {},
                   const QString& root = QStringLiteral("R"))
    {
        JournalRecord row;
        row.label = QStringLiteral("Change");
        row.rootID = root;
        row.path = path;
        row.original = original;
        // Without an original the row describes a creation, and there is nothing to hash.
        if (original)
            row.originalHash = QCryptographicHash::hash(*original, QCryptographicHash::Sha256);
        row.written = written;
        // A removal gets an empty hash, while writing empty content gets the SHA-256 of zero
        // bytes, so the two stay distinct.
        row.writtenHash =
            written ? QCryptographicHash::hash(*written, QCryptographicHash::Sha256) : QByteArray();
        // No written bytes means that the change deletes the file; empty bytes mean that it
        // empties it.
        row.removesFile = !written;
        row.createdFolders = folders;
        row.createdAt = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
        auto done = Journal::journal(fixture.store(), {row});
        EXPECT_TRUE(done.has_value());
        // The id given by the store, or 0 after a recorded failure, so that the test can go on.
        return done ? *done->front().id : 0;
    }
    // Checks two layers: the read can fail, and it can succeed without finding a row. Either
    // records a failure, so the pending returned then can't pass for a real answer.
    State stateOf(qint64 id)
    {
        auto row = Journal::journalEntry(fixture.store(), id);
        EXPECT_TRUE(row.has_value() && row->has_value());
        return (row && *row) ? (*row)->state : State::pending;
    }
};

TEST_F(RecoveryTest, PendingRowsAreJudgedByTheFilesBytes)
{
    fixture.write(QStringLiteral("created.md"), "new");
    fixture.write(QStringLiteral("kept.md"), "old");
    fixture.write(QStringLiteral("emptied.md"), QByteArray());
    fixture.write(QStringLiteral("half.md"), "ne");
    fixture.write(QStringLiteral("other.md"), "x");
    struct Case {
        const char* name;
        qint64 id;
        State expected;
    };
    // Building the table journals the rows, so they are all pending before recover runs. A file
    // with the written bytes means written, with the original bytes abandoned, with anything else
    // interrupted. A missing file counts as the original of a creation and as the result of a
    // removal, but matches neither side of an overwrite. half.md holds "ne", neither "old" nor
    // "new". emptied.md serves two rows with opposite results, since its empty content is the new
    // version of one and the old version of the other.
    const std::vector<Case> cases = {
        {"creation written", pending(QStringLiteral("created.md"), std::nullopt, "new"),
         State::written},
        {"creation absent", pending(QStringLiteral("absent.md"), std::nullopt, "new"),
         State::abandoned},
        {"creation other bytes", pending(QStringLiteral("other.md"), std::nullopt, "new"),
         State::interrupted},
        {"removal done", pending(QStringLiteral("gone.md"), QByteArray("old"), std::nullopt),
         State::written},
        {"removal not done", pending(QStringLiteral("kept.md"), QByteArray("old"), std::nullopt),
         State::abandoned},
        {"overwrite to empty content",
         pending(QStringLiteral("emptied.md"), QByteArray("old"), QByteArray()), State::written},
        {"overwrite half done", pending(QStringLiteral("half.md"), QByteArray("old"), "new"),
         State::interrupted},
        {"overwrite of a vanished file",
         pending(QStringLiteral("vanished.md"), QByteArray("old"), "new"), State::interrupted},
        {"overwrite of an empty file not done",
         pending(QStringLiteral("emptied.md"), QByteArray(), QByteArray("full")), State::abandoned},
        {"folder not open",
         pending(QStringLiteral("a.md"), QByteArray("old"), "new", {}, QStringLiteral("Q")),
         State::pending},
    };
    // One call judges every open row; the row under "Q", a root this writer doesn't have, stays
    // pending without making the call fail.
    ASSERT_TRUE(fixture.writer().recover().has_value());
    for (const Case& each : cases) EXPECT_EQ(stateOf(each.id), each.expected) << each.name;
}

TEST_F(RecoveryTest, KeepingAndRestoring)
{
    fixture.write(QStringLiteral("kept.md"), "ne");
    const qint64 kept = pending(QStringLiteral("kept.md"), QByteArray("old"), "new");
    // Neither the file nor its folders exist, so restoring has to make "deep/er" again.
    const qint64 deleted = pending(QStringLiteral("deep/er/deleted.md"), QByteArray("old"), "new");
    fixture.write(QStringLiteral("made/new.md"), "ne");
    // The row names "made" as a folder created by the change, which lets restoring remove it too.
    const qint64 creation =
        pending(QStringLiteral("made/new.md"), std::nullopt, "new", {QStringLiteral("made")});
    ASSERT_TRUE(fixture.writer().recover().has_value());
    ASSERT_EQ(fixture.writer().interrupted()->size(), 3u);

    auto keep = fixture.writer().resolve(kept, false);
    ASSERT_TRUE(keep.has_value());
    // Keeping succeeds without a receipt, because no file is written.
    EXPECT_EQ(*keep, std::nullopt);
    EXPECT_EQ(stateOf(kept), State::kept);
    EXPECT_EQ(fixture.read(QStringLiteral("kept.md")), QByteArray("ne"));
    // A settled row can't be settled again, not even the other way.
    EXPECT_EQ(fixture.writer().resolve(kept, true).error(), WriteRefusal::nothingToUndo());

    auto restored = fixture.writer().resolve(deleted, true);
    ASSERT_TRUE(restored.has_value()) << restored.error().description().toStdString();
    EXPECT_EQ((*restored)->label, QStringLiteral("Restore Original"));
    EXPECT_EQ(fixture.read(QStringLiteral("deep/er/deleted.md")), QByteArray("old"));
    EXPECT_EQ(stateOf(deleted), State::restored);

    // A half-written new file holds neither version: restoring asks to be confirmed.
    EXPECT_EQ(fixture.writer().resolve(creation, true).error(),
              WriteRefusal::failed(Writer::restoreWouldOverwrite(),
                                   fixture.file(QStringLiteral("made/new.md"))));
    EXPECT_TRUE(fixture.exists(QStringLiteral("made/new.md")));
    // The third argument confirms. The row has no original, so restoring means deleting the file,
    // and then the folder listed in the row.
    ASSERT_TRUE(fixture.writer().resolve(creation, true, true).has_value());
    EXPECT_FALSE(fixture.exists(QStringLiteral("made")));
    EXPECT_TRUE(fixture.writer().interrupted()->empty());

    // The journal's own undo rows of settlements are never offered for undo.
    EXPECT_EQ(fixture.writer().lastUndoable().value(), std::nullopt);
}

TEST_F(RecoveryTest, RestoringNeverOverwritesLaterEditsUnasked)
{
    fixture.write(QStringLiteral("a.md"), "ne");
    const qint64 id = pending(QStringLiteral("a.md"), QByteArray("old"), "new");
    ASSERT_TRUE(fixture.writer().recover().has_value());
    // Written after recover has judged the row, so resolve has to look at the file again rather
    // than rely on that judgement.
    fixture.write(QStringLiteral("a.md"), "the user's later text");
    EXPECT_EQ(fixture.writer().resolve(id, true).error().message, Writer::restoreWouldOverwrite());
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("the user's later text"));
    // The refusal leaves the row open, so the choice can still be made.
    EXPECT_EQ(stateOf(id), State::interrupted);

    // Holding the written version is no later edit: restoring goes ahead.
    fixture.write(QStringLiteral("a.md"), "new");
    ASSERT_TRUE(fixture.writer().resolve(id, true).has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("old"));

    // A file already holding its prior bytes needs no write.
    fixture.write(QStringLiteral("b.md"), "ne");
    const qint64 back = pending(QStringLiteral("b.md"), QByteArray("old"), "new");
    ASSERT_TRUE(fixture.writer().recover().has_value());
    fixture.write(QStringLiteral("b.md"), "old");
    auto receipt = fixture.writer().resolve(back, true);
    ASSERT_TRUE(receipt.has_value());
    // No write took place, so the receipt carries no change number, yet the row is settled.
    EXPECT_EQ((*receipt)->change, 0);
    EXPECT_EQ(stateOf(back), State::restored);
}

}  // namespace

namespace {

TEST_F(RecoveryTest, AJournalErrorAfterRestoringSaysTheFileWasWritten)
{
    // "new" is neither the original "old" nor the written "n", so recover marks the row
    // interrupted and resolve needs the confirmation.
    fixture.write(QStringLiteral("a.md"), "new");
    const qint64 id = pending(QStringLiteral("a.md"), QByteArray("old"), "n");
    ASSERT_TRUE(fixture.writer().recover().has_value());
    // The trigger aborts only the update to 'restored', so the file is written first and the
    // journal fails afterwards.
    ASSERT_TRUE(fixture.store().db().write([](Database& db) {
        return db.execute(QStringLiteral(
            "CREATE TRIGGER refuseRestored BEFORE UPDATE OF state ON journal "
            "WHEN NEW.state = 'restored' BEGIN SELECT RAISE(ABORT, 'journal is locked'); END"));
    }));
    auto receipt = fixture.writer().resolve(id, true, true);
    ASSERT_FALSE(receipt.has_value());
    // Compares the beginning only, as the message may go on with the journal's own error.
    EXPECT_TRUE(receipt.error().message.startsWith(Writer::writtenButNotRecorded({})));
    // The restored bytes stay in place; the journal error doesn't take them back.
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("old"));
}

}  // namespace

namespace {

// A torn file holds neither version: a later change or undo on it would carry the torn bytes
// forward, so each waits until the file is restored or kept; other files go on being written.
TEST_F(RecoveryTest, AHalfWrittenFileTakesNoChangeUntilItIsSettled)
{
    const auto complete = [this](const QString& path, qsizetype line) {
        return FileChange(fixture.file(path), FileChange::ItemOnLine{line, Mutation::complete()});
    };
    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n- [ ] b\n");
    fixture.write(QStringLiteral("b/TODO.md"), "- [ ] c\n");
    // A finished change on the same file, so that there is something to undo later on.
    auto earlier = fixture.writer().perform(QStringLiteral("Complete"),
                                            {complete(QStringLiteral("TODO.md"), 0)});
    ASSERT_TRUE(earlier.has_value());
    // Only the last line end is missing from the original below, which is enough to make it
    // neither version.
    const QByteArray torn = "- [x] a\n- [ ] b";
    fixture.write(QStringLiteral("TODO.md"), torn);
    const qint64 kept =
        pending(QStringLiteral("TODO.md"), QByteArray("- [x] a\n- [ ] b\n"), "- [x] a\n- [x] b\n");
    ASSERT_TRUE(fixture.writer().recover().has_value());
    ASSERT_EQ(stateOf(kept), State::interrupted);

    const WriteRefusal refusal = WriteRefusal::halfWritten(fixture.file(QStringLiteral("TODO.md")));
    auto next = fixture.writer().perform(QStringLiteral("Complete"),
                                         {complete(QStringLiteral("TODO.md"), 1)});
    ASSERT_FALSE(next.has_value());
    EXPECT_EQ(next.error(), refusal);
    // The healthy file comes first in the set, so this also shows that the refusal comes before
    // any write; its bytes are checked below.
    auto mixed = fixture.writer().perform(
        QStringLiteral("Complete"),
        {complete(QStringLiteral("b/TODO.md"), 0), complete(QStringLiteral("TODO.md"), 1)});
    ASSERT_FALSE(mixed.has_value());
    EXPECT_EQ(mixed.error(), refusal);
    auto undo = fixture.writer().undo(earlier->change);
    ASSERT_FALSE(undo.has_value());
    EXPECT_EQ(undo.error(), refusal);
    EXPECT_EQ(fixture.read(QStringLiteral("TODO.md")), torn);
    EXPECT_EQ(fixture.read(QStringLiteral("b/TODO.md")), QByteArray("- [ ] c\n"));

    auto other = fixture.writer().perform(QStringLiteral("Complete"),
                                          {complete(QStringLiteral("b/TODO.md"), 0)});
    EXPECT_TRUE(other.has_value()) << other.error().description().toStdString();
    // Keeping accepts the torn bytes as they are and lifts the block.
    ASSERT_TRUE(fixture.writer().resolve(kept, false).has_value());
    auto after = fixture.writer().perform(QStringLiteral("Complete"),
                                          {complete(QStringLiteral("TODO.md"), 1)});
    ASSERT_TRUE(after.has_value()) << after.error().description().toStdString();
    // The new change worked on the kept bytes, so the last line still has no line end.
    EXPECT_EQ(fixture.read(QStringLiteral("TODO.md")), QByteArray("- [x] a\n- [x] b"));
}

}  // namespace
