/*
 * Drives Writer::perform from planned changes to the files on disk and the journal rows, with
 * hooks that disturb it at chosen points. Rows are journalled before the files are touched, then
 * settled: written on success, abandoned when the file holds its earlier content, interrupted when
 * that could not be ensured. A failure in one file takes back the others in the same change. The
 * tests therefore check three things together: the returned receipt or refusal, the bytes on disk
 * and the row states.
 */
#include "Parsers/DocumentParser.h"
#include "Scan/FileStat.h"
#include "Scan/Sha256.h"
#include "WriterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

using namespace quorlen;
using namespace quorlen::test;
using State = JournalRecord::State;

namespace {

const QString kA = QStringLiteral("a/TODO.md");
const QString kB = QStringLiteral("b/TODO.md");

struct CommitTest : ::testing::Test {
    WriterFixture fixture;

    void SetUp() override
    {
        fixture.write(kA, "- [ ] first\n");
        fixture.write(kB, "- [ ] second\n");
    }
    // Completes the item on the first line; line numbers count from 0.
    FileChange complete(const QString& path) const
    {
        return FileChange(fixture.file(path), FileChange::ItemOnLine{0, Mutation::complete()});
    }
    std::vector<FileChange> both() const { return {complete(kA), complete(kB)}; }
};

TEST_F(CommitTest, ACompletionChangesTheLineInPlaceAndIsJournalled)
{
    const QString text = QStringLiteral("# Tasks\n\n- [ ] buy milk\n- [ ] call Sam\n");
    fixture.write(QStringLiteral("TODO.md"), text.toUtf8());
    // The item comes from parsing the same text that is on disk, so its recorded position fits the
    // file.
    const Item item = DocumentParser::parse(text, QStringLiteral("TODO.md"), {}, {}).items.front();
    const auto inode = FileStat::of(fixture.absolute(QStringLiteral("TODO.md")))->inode;

    auto receipt = fixture.writer().perform(
        QStringLiteral("Complete"),
        {FileChange::item(item, QStringLiteral("R"), Mutation::complete())});
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a receipt that succeeded.
    ASSERT_TRUE(receipt.has_value()) << receipt.error().description().toStdString();
    EXPECT_EQ(fixture.read(QStringLiteral("TODO.md")),
              QByteArray("# Tasks\n\n- [x] buy milk\n- [ ] call Sam\n"));
    EXPECT_EQ(FileStat::of(fixture.absolute(QStringLiteral("TODO.md")))->inode, inode);
    EXPECT_EQ(receipt->label, QStringLiteral("Complete"));
    ASSERT_EQ(receipt->files.size(), 1u);
    EXPECT_EQ(receipt->files[0],
              (WrittenFile{fixture.file(QStringLiteral("TODO.md")), {2}, false}));

    const std::vector<JournalRecord> rows = fixture.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state, State::written);
    EXPECT_EQ(rows[0].change, receipt->change);
    EXPECT_EQ(rows[0].original, text.toUtf8());
    EXPECT_EQ(rows[0].originalHash->size(), 32);
    EXPECT_FALSE(rows[0].removesFile);
}

TEST_F(CommitTest, AFileChangedOnEveryAttemptGivesUpAfterThree)
{
    int attempts = 0;
    Writer::Hooks hooks;
    // Runs before each write attempt with the full path. The added line makes the file differ from
    // what the attempt has read, so the writer has to start over; nullopt means that the hook
    // itself reports no failure.
    hooks.beforeWrite = [&](const QString& path) -> std::optional<FileIO::Failure> {
        ++attempts;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write("- [ ] more\n");
        return std::nullopt;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), {complete(kA)});
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(), WriteRefusal::changedDuringWrite(fixture.file(kA)));
    EXPECT_EQ(attempts, 3);
    const std::vector<JournalRecord> rows = fixture.rows();
    // Each attempt journals a change of its own, numbered 1 to 3, and abandons it when the file
    // turns out to have changed.
    ASSERT_EQ(rows.size(), 3u);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].change, i + 1);
        EXPECT_EQ(rows[std::size_t(i)].state, State::abandoned);
    }
}

TEST_F(CommitTest, ASecondFileThatFailsPutsTheFirstBack)
{
    Writer::Hooks hooks;
    hooks.beforeWrite = [&](const QString& path) -> std::optional<FileIO::Failure> {
        // By now the first file has been written, so this failure forces the writer to restore it.
        if (path.endsWith(kB)) return failure(path, EACCES);
        return std::nullopt;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), both());
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(),
              WriteRefusal::failed(QStringLiteral("TODO.md: Permission denied"), fixture.file(kB)));
    EXPECT_EQ(fixture.read(kA), QByteArray("- [ ] first\n"));
    // The second row is abandoned because its file was not written, the first because its file
    // holds the original bytes again.
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::abandoned, State::abandoned}));
}

TEST_F(CommitTest, AFirstFileEditedMeanwhileIsNotPutBack)
{
    Writer::Hooks hooks;
    hooks.beforeWrite = [&](const QString& path) -> std::optional<FileIO::Failure> {
        if (!path.endsWith(kB)) return std::nullopt;
        // Replaces the first file after the writer has finished with it. It no longer holds the
        // bytes that were written, so restoring the original would destroy the other program's
        // line.
        fixture.write(kA, "- [x] first\nanother program\n");
        return failure(path, EACCES);
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), both());
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(), WriteRefusal::interrupted({fixture.file(kA)}));
    EXPECT_EQ(fixture.read(kA), QByteArray("- [x] first\nanother program\n"));
    // Only the first file is left in doubt; the second was not written, so its row can be
    // abandoned.
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::interrupted, State::abandoned}));
}

TEST_F(CommitTest, AWriteThatFailsPartWayIsPutBack)
{
    // A full disk half way through the second file: that file holds neither version until
    // its earlier bytes are written back.
    Writer::Hooks hooks;
    // A non-zero return is taken as the errno of the write. Steps count from 0, so step 1 is the
    // second file and the first is completely written by then.
    hooks.checkpoint = [](Writer::Checkpoint checkpoint, qsizetype step) {
        return checkpoint == Writer::Checkpoint::writeHalfway && step == 1 ? ENOSPC : 0;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), both());
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(
        receipt.error(),
        WriteRefusal::failed(QStringLiteral("TODO.md: No space left on device"), fixture.file(kB)));
    // Both kinds of restoring are needed here: the finished first file and the partly written
    // second one.
    EXPECT_EQ(fixture.read(kA), QByteArray("- [ ] first\n"));
    EXPECT_EQ(fixture.read(kB), QByteArray("- [ ] second\n"));
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::abandoned, State::abandoned}));
}

TEST_F(CommitTest, AFileThatFailedPartWayAndCannotBePutBackIsInterrupted)
{
    Writer::Hooks hooks;
    hooks.checkpoint = [&](Writer::Checkpoint checkpoint, qsizetype) {
        if (checkpoint != Writer::Checkpoint::writeHalfway) return 0;
        // The path stops being a file, so the earlier bytes cannot go back.
        QFile::remove(fixture.absolute(kA));
        // Puts a folder at the file's path, so opening it for writing must fail when the writer
        // tries to restore.
        QDir().mkpath(fixture.absolute(kA));
        return EIO;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), {complete(kA)});
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(), WriteRefusal::interrupted({fixture.file(kA)}));
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::interrupted}));
    // The list comes from the journal and not from the call that failed, so a writer without these
    // hooks finds the file too.
    auto listed = fixture.writer().interrupted();
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].file, fixture.file(kA));
    EXPECT_EQ((*listed)[0].label, QStringLiteral("Complete"));
}

TEST_F(CommitTest, AFifoPutInPlaceOfTheFileAfterItsCheckIsNotWritten)
{
    // Between the byte check and the open: an open that waited for a reader would hang the
    // engine's thread. The rescue frees such an open after a long while.
    const QString path = fixture.absolute(kA);
    // Declared outside the hook so that it outlives the call, and left empty because the rescue
    // can only start once the FIFO exists.
    std::optional<BlockedOpenRescue> rescue;
    Writer::Hooks hooks;
    hooks.checkpoint = [&](Writer::Checkpoint checkpoint, qsizetype) {
        // At writeBegun the content check has already passed, so only the open itself can notice
        // that the path is no longer a regular file.
        if (checkpoint != Writer::Checkpoint::writeBegun) return 0;
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        rescue.emplace(path, O_RDONLY | O_NONBLOCK);
        return 0;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), {complete(kA)});
    // Shows that the checkpoint was reached; without it the test could pass without ever having
    // put the FIFO in place.
    ASSERT_TRUE(rescue.has_value());
    EXPECT_FALSE(rescue->stop());
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error().kind, WriteRefusal::Kind::failed);
    EXPECT_EQ(receipt.error().file, fixture.file(kA));
    // The FIFO is still there, so the writer neither replaced nor removed it.
    EXPECT_EQ(FileStat::of(path)->kind, FileStat::Kind::other);
}

TEST_F(CommitTest, ANewFileInANewFolderIsRolledBackWithItsFolder)
{
    Writer::Hooks hooks;
    hooks.beforeWrite = [&](const QString& path) -> std::optional<FileIO::Failure> {
        if (path.endsWith(kB)) return failure(path, EACCES);
        return std::nullopt;
    };
    // The new file comes first, so it and its two folders exist by the time the second file fails.
    auto receipt = fixture.writer(hooks).perform(
        QStringLiteral("New"), {FileChange(fixture.file(QStringLiteral("notes/deep/new.md")),
                                           FileChange::Create{QStringLiteral("new\n")}),
                                complete(kB)});
    ASSERT_FALSE(receipt.has_value());
    EXPECT_FALSE(fixture.exists(QStringLiteral("notes")));
    // The row lists the folders that had to be made, parent first. The rollback needs this record
    // to remove just those and leave folders that were there before.
    EXPECT_EQ(fixture.rows()[0].createdFolders,
              (QStringList{QStringLiteral("notes"), QStringLiteral("notes/deep")}));
}

TEST_F(CommitTest, CreatingAndRemovingFiles)
{
    // CreateData takes bytes as they are, while Create in the test above takes text.
    auto receipt = fixture.writer().perform(
        QStringLiteral("Files"),
        {FileChange(fixture.file(QStringLiteral("notes/new.md")), FileChange::CreateData{"x\n"}),
         FileChange(fixture.file(kB), FileChange::Remove{})});
    ASSERT_TRUE(receipt.has_value()) << receipt.error().description().toStdString();
    EXPECT_EQ(fixture.read(QStringLiteral("notes/new.md")), QByteArray("x\n"));
    EXPECT_FALSE(fixture.exists(kB));
    const std::vector<JournalRecord> rows = fixture.rows();
    // A missing value stands for no file, which is not the same as an empty file: the removed file
    // has no written bytes and an empty hash, and the new one has no original.
    EXPECT_EQ(rows[1].written, std::nullopt);
    EXPECT_TRUE(rows[1].removesFile);
    EXPECT_TRUE(rows[1].writtenHash.isEmpty());
    EXPECT_EQ(rows[0].original, std::nullopt);
}

// A move reads the file, writes those bytes at the new place and removes the old one: the
// removal carries the hash of what was read, and an edit that reached the file before the
// write, or while it was under way, refuses the whole change rather than drop the edit.
TEST_F(CommitTest, AMoveRemovesItsFileOnlyWhileItHoldsWhatWasRead)
{
    const QString post = QStringLiteral("posts/trip.md");
    const QString moved = QStringLiteral("posts/trip/index.md");
    const QString image = QStringLiteral("posts/trip/a.png");
    const QByteArray read = "---\ntitle: Trip\n---\nWe went.\n";
    const QByteArray edited = "---\ntitle: Trip\n---\nWe went, and came back.\n";
    // Builds the list afresh for each call. The removal carries the hash of the bytes that were
    // read, so the writer can tell whether the post is still the one that was copied.
    const auto move = [&] {
        return std::vector<FileChange>{
            FileChange(fixture.file(post), FileChange::Remove{sha256(read)}),
            FileChange(fixture.file(moved), FileChange::CreateData{read}),
            FileChange(fixture.file(image), FileChange::CreateData{"PNG"})};
    };
    enum class Edit { before, whileWriting };
    for (const Edit when : {Edit::before, Edit::whileWriting}) {
        // Puts the post back first, since the previous round left the edited text in it.
        fixture.write(post, read);
        const std::size_t rowsBefore = fixture.rows().size();
        Writer::Hooks hooks;
        if (when == Edit::before) {
            fixture.write(post, edited);
        } else {
            hooks.checkpoint = [&](Writer::Checkpoint at, qsizetype) {
                // At this point the rows are already stored, so the edit arrives after the first
                // checks and must be caught later in the same call.
                if (at == Writer::Checkpoint::journalled) fixture.write(post, edited);
                return 0;
            };
        }
        auto receipt = fixture.writer(hooks).perform(QStringLiteral("Save to Post"), move());
        ASSERT_FALSE(receipt.has_value()) << int(when);
        EXPECT_EQ(receipt.error(), WriteRefusal::changedSinceRead(fixture.file(post))) << int(when);
        EXPECT_EQ(fixture.read(post), edited) << int(when);
        // The new files and the folder made for them must be gone too, or the refused move would
        // leave a second copy of the post.
        EXPECT_FALSE(fixture.exists(QStringLiteral("posts/trip"))) << int(when);
        if (when == Edit::before) {
            // An edit made before the call is noticed before anything is journalled, so no rows
            // are added.
            EXPECT_EQ(fixture.rows().size(), rowsBefore);
        }
    }

    // Unchanged, the move goes through, and its undo puts the post back where it was.
    fixture.write(post, read);
    auto receipt = fixture.writer().perform(QStringLiteral("Save to Post"), move());
    ASSERT_TRUE(receipt.has_value()) << receipt.error().description().toStdString();
    EXPECT_FALSE(fixture.exists(post));
    EXPECT_EQ(fixture.read(moved), read);
    // Undo has to reverse all three parts: restore the post, remove the two new files and remove
    // their folder.
    ASSERT_TRUE(fixture.writer().undo(receipt->change).has_value());
    EXPECT_EQ(fixture.read(post), read);
    EXPECT_FALSE(fixture.exists(QStringLiteral("posts/trip")));
}

TEST_F(CommitTest, TestCrashPointsLeaveRowsPending)
{
    Writer::Hooks hooks;
    // Stops once the rows are stored but before any file is written, so both files still hold
    // their original bytes.
    hooks.crash = Writer::CrashPoint::afterJournal;
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), both());
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(),
              WriteRefusal::failed(QStringLiteral("Stopped after the journal (test crash).")));
    EXPECT_EQ(fixture.read(kA), QByteArray("- [ ] first\n"));
    // Recovery compares each file with its pending row. Both match the original, so there is
    // nothing to repair and the rows are abandoned.
    ASSERT_TRUE(fixture.writer().recover().has_value());
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::abandoned, State::abandoned}));

    hooks.crash = Writer::CrashPoint::midWrite;
    // Putting X in front shifts every byte, so a half write matches neither version. Completing
    // the item would not do: only the byte between the brackets changes, and it lies in the first
    // half, so the half-written file would already equal the finished one.
    const auto mark = [](const QString& text) -> std::expected<QString, Refusal> {
        return QStringLiteral("X") + text;
    };
    receipt = fixture.writer(hooks).perform(
        QStringLiteral("Mark"),
        {FileChange(fixture.file(kA), FileChange::Edit{mark}), complete(kB)});
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(
        receipt.error(),
        WriteRefusal::failed(QStringLiteral("Stopped part way through a write (test crash).")));
    // The new text has 13 bytes, so 6 are written: X- [ ] followed by the old bytes from offset 6,
    // which are first and the line break.
    EXPECT_EQ(fixture.read(kA), QByteArray("X- [ ]first\n"));
    ASSERT_TRUE(fixture.writer().recover().has_value());
    // The first two rows are from the crash above. In the new change the first file holds a
    // mixture, so recovery marks it interrupted; the second was not reached and is abandoned.
    EXPECT_EQ(fixture.states(), (std::vector<State>{State::abandoned, State::abandoned,
                                                    State::interrupted, State::abandoned}));
}

}  // namespace

namespace {

TEST_F(CommitTest, AFolderThatBecomesALinkOutsideReceivesNoWrite)
{
    // Another program swaps the folder for a link to an outside copy right before the write.
    const QString outside = fixture.tempPath() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    // The copy has the same bytes as the file inside, so comparing content would not reveal the
    // swap; the path itself has to be checked.
    QFile::copy(fixture.absolute(kA), outside + QStringLiteral("/TODO.md"));
    Writer::Hooks hooks;
    hooks.beforeWrite = [&](const QString&) -> std::optional<FileIO::Failure> {
        const QString folder = fixture.absolute(QStringLiteral("a"));
        // On a further call the folder is already the link, and removing its content again would
        // delete the outside copy.
        if (QFileInfo(folder).isSymLink()) return std::nullopt;
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QFile::link(outside, folder));
        return std::nullopt;
    };
    auto receipt = fixture.writer(hooks).perform(QStringLiteral("Complete"), {complete(kA)});
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error(),
              WriteRefusal::failed(QStringLiteral("Not a path inside the folder: ") + kA));
    QFile copy(outside + QStringLiteral("/TODO.md"));
    // The item in the outside copy is still open, so the completion did not go through the link.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("- [ ] first\n"));
}

}  // namespace
