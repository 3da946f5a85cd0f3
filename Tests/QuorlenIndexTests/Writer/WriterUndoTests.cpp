/*
 * Tests undo end to end against real files and a journal on disk. A test writes files into the
 * watched folder, changes them through Writer::perform, sometimes edits them again behind the
 * writer's back, then passes the change number to Writer::undo. The number links the two steps,
 * since each call asks the fixture for a writer. Results are checked both in the files' bytes and
 * in the journal rows, whose state moves from written to undone.
 */
#include "Writer/Journal.h"
#include "WriterTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using State = JournalRecord::State;

namespace {

// The mark put in front is the little-endian one, while utf16() gives units in the machine's own
// byte order, so the two agree on a little-endian machine.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    // The length is passed because ASCII text in UTF-16 has a zero in every second byte, where a
    // plain C string would end.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// GoogleTest builds a new object for each test, so every test starts with its own folder and
// journal.
struct UndoTest : ::testing::Test {
    WriterFixture fixture;

    FileChange complete(const QString& path, qsizetype line) const
    {
        return FileChange(fixture.file(path), FileChange::ItemOnLine{line, Mutation::complete()});
    }
    // Returns 0 when the change was refused, after recording the failure, so the test carries on
    // to its own checks.
    qint64 perform(const QString& label, const std::vector<FileChange>& changes)
    {
        auto receipt = fixture.writer().perform(label, changes);
        // GoogleTest evaluates the streamed message only when the check fails, so error() is not
        // called on a receipt that holds a value.
        EXPECT_TRUE(receipt.has_value()) << receipt.error().description().toStdString();
        return receipt ? receipt->change : 0;
    }
};

TEST_F(UndoTest, UndoWritesBackTheExactBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each case has something that rewriting decoded text could lose; the UTF-16 one also mixes
    // CRLF and LF.
    const std::vector<Case> cases = {
        {"CRLF", "# Tasks\r\n- [ ] one\r\n- [ ] two\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF# Tasks\n- [ ] one\n- [ ] two\n"},
        {"no final newline", "# Tasks\n- [ ] one\n- [ ] two"},
        {"UTF-16 with a byte-order mark", utf16(QStringLiteral("# Tasks\r\n- [ ] one\n- [ ] two"))},
    };
    for (const Case& each : cases) {
        const QString path =
            QString::fromUtf8(each.name).remove(QLatin1Char(' ')) + QStringLiteral("/TODO.md");
        fixture.write(path, each.bytes);
        const qint64 change = perform(QStringLiteral("Complete"), {complete(path, 1)});
        // Without this, a change that did nothing would let the comparison after the undo pass.
        EXPECT_NE(fixture.read(path), each.bytes) << each.name;
        auto undoable = fixture.writer().lastUndoable();
        // Two layers: the outer value says the lookup worked, the inner one that there is a change
        // to undo.
        ASSERT_TRUE(undoable.has_value() && undoable->has_value()) << each.name;
        EXPECT_EQ((*undoable)->change, change);
        EXPECT_EQ((*undoable)->files, std::vector<RootPath>{fixture.file(path)});

        auto receipt = fixture.writer().undo(change);
        ASSERT_TRUE(receipt.has_value())
            << each.name << receipt.error().description().toStdString();
        EXPECT_EQ(receipt->label, QStringLiteral("Undo Complete"));
        EXPECT_EQ(fixture.read(path), each.bytes) << each.name;
        // The undo is journalled as a change of its own that points back through undoOf, and the
        // first change's row turns to undone. An undo cannot itself be undone.
        const auto rows = Journal::journalEntries(fixture.store(), change);
        EXPECT_EQ(rows->front().state, State::undone);
        const auto undoRows = Journal::journalEntries(fixture.store(), receipt->change);
        EXPECT_EQ(undoRows->front().undoOf, change);
        EXPECT_EQ(undoRows->front().state, State::written);
        EXPECT_EQ(fixture.writer().undo(receipt->change).error(), WriteRefusal::nothingToUndo());
    }
}

TEST_F(UndoTest, LaterEditsAroundTheChangeStay)
{
    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n- [ ] b\n- [ ] c\n");
    const qint64 change =
        perform(QStringLiteral("Complete"), {complete(QStringLiteral("TODO.md"), 1)});
    fixture.write(QStringLiteral("TODO.md"), "- [ ] x\n- [ ] a\n- [x] b\n- [ ] c\n");
    ASSERT_TRUE(fixture.writer().undo(change).has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("TODO.md")),
              QByteArray("- [ ] x\n- [ ] a\n- [ ] b\n- [ ] c\n"));

    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n- [ ] b\n- [ ] c\n");
    const qint64 second =
        perform(QStringLiteral("Complete"), {complete(QStringLiteral("TODO.md"), 1)});
    fixture.write(QStringLiteral("TODO.md"),
                  "- [ ] a\n- [x] b\n- [ ] c\n\n- [ ] a\n- [x] b\n- [ ] c\n");
    EXPECT_EQ(fixture.writer().undo(second).error(),
              WriteRefusal::changedSince(fixture.file(QStringLiteral("TODO.md"))));
    EXPECT_EQ(Journal::journalEntries(fixture.store(), second)->front().state, State::written);
}

// When the file already has its old content, the undo succeeds with change number 0 and no files.
// It marks the first row undone and adds no row, so one state remains.
TEST_F(UndoTest, AFileAlreadyBackNeedsNoWrite)
{
    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n");
    const qint64 change =
        perform(QStringLiteral("Complete"), {complete(QStringLiteral("TODO.md"), 0)});
    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n");
    auto receipt = fixture.writer().undo(change);
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->change, 0);
    EXPECT_TRUE(receipt->files.empty());
    EXPECT_EQ(fixture.states(), std::vector<State>{State::undone});
    EXPECT_EQ(fixture.writer().lastUndoable().value(), std::nullopt);
}

// The file existed before the change, so the undo must keep it with zero bytes, not remove it as
// it does a file that the change created.
TEST_F(UndoTest, AnEditedEmptyFileGoesBackToZeroBytes)
{
    fixture.write(QStringLiteral("empty.md"), QByteArray());
    const auto add = [](const QString& text) -> std::expected<QString, Refusal> {
        return text + QStringLiteral("- [ ] new\n");
    };
    const qint64 change =
        perform(QStringLiteral("Add"),
                {FileChange(fixture.file(QStringLiteral("empty.md")), FileChange::Edit{add})});
    EXPECT_EQ(fixture.rows().front().original, QByteArray(""));
    ASSERT_TRUE(fixture.writer().undo(change).has_value());
    EXPECT_TRUE(fixture.exists(QStringLiteral("empty.md")));
    EXPECT_EQ(fixture.read(QStringLiteral("empty.md")), QByteArray());
}

TEST_F(UndoTest, CreatedFilesGoAndRemovedFilesComeBack)
{
    const qint64 created =
        perform(QStringLiteral("New"), {FileChange(fixture.file(QStringLiteral("notes/new.md")),
                                                   FileChange::Create{QStringLiteral("n\n")})});
    ASSERT_TRUE(fixture.writer().undo(created).has_value());
    // The folder was made for the new file, so it goes with it.
    EXPECT_FALSE(fixture.exists(QStringLiteral("notes")));

    fixture.write(QStringLiteral("old/gone/a.md"), "a\n");
    const qint64 removed =
        perform(QStringLiteral("Remove"),
                {FileChange(fixture.file(QStringLiteral("old/gone/a.md")), FileChange::Remove{})});
    // With the folders gone as well, the undo has to make old and old/gone again before it can
    // write the file.
    QDir(fixture.absolute(QStringLiteral("old"))).removeRecursively();
    ASSERT_TRUE(fixture.writer().undo(removed).has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("old/gone/a.md")), QByteArray("a\n"));

    const qint64 again =
        perform(QStringLiteral("New"), {FileChange(fixture.file(QStringLiteral("b.md")),
                                                   FileChange::Create{QStringLiteral("b\n")})});
    // Undoing a creation deletes the file, which would lose this edit, so it is refused.
    fixture.write(QStringLiteral("b.md"), "b edited\n");
    EXPECT_EQ(fixture.writer().undo(again).error(),
              WriteRefusal::changedSince(fixture.file(QStringLiteral("b.md"))));
}

TEST_F(UndoTest, AnEmptiedFolderGoesWithItsLastFileAndComesBackWithTheUndo)
{
    const auto remove = [&](const char* path) {
        return FileChange(fixture.file(QString::fromUtf8(path)), FileChange::Remove{});
    };
    const auto removeFolder = [&](const char* path) {
        return FileChange(fixture.file(QString::fromUtf8(path)), FileChange::RemoveFolder{});
    };
    fixture.write(QStringLiteral("post/a.jpg"), "A");
    fixture.write(QStringLiteral("post/img/b.png"), "B");
    fixture.write(QStringLiteral("kept/c.md"), "c\n");
    fixture.write(QStringLiteral("kept/d.md"), "d\n");
    QDir().mkpath(fixture.absolute(QStringLiteral("bare")));

    // A folder that still holds anything, or holds no removed file, stays, and nothing moves.
    const std::vector<std::vector<FileChange>> refused{
        {remove("kept/c.md"), removeFolder("kept")},
        {remove("kept/c.md"), removeFolder("bare")},
        {remove("kept/c.md"), removeFolder("gone")},
    };
    // kept still holds d.md, bare had no file removed from it, and gone does not exist. The
    // removal of c.md comes first in each list, yet must not have happened.
    for (const auto& changes : refused) {
        EXPECT_FALSE(fixture.writer().perform(QStringLiteral("Move"), changes).has_value());
        EXPECT_EQ(fixture.read(QStringLiteral("kept/c.md")), QByteArray("c\n"));
    }

    // The inner folder is listed before the outer one, because post is empty only once post/img
    // has gone.
    const qint64 change =
        perform(QStringLiteral("Move"), {remove("post/img/b.png"), remove("post/a.jpg"),
                                         removeFolder("post/img"), removeFolder("post")});
    EXPECT_FALSE(fixture.exists(QStringLiteral("post")));
    auto rows = Journal::journalEntries(fixture.store(), change);
    ASSERT_TRUE(rows.has_value());
    // Two rows for four changes: the folder removals get none of their own.
    ASSERT_EQ(rows->size(), 2u);
    // Each folder is journalled with the removal of the last file in it.
    EXPECT_EQ(rows->front().createdFolders, QStringList{QStringLiteral("post/img")});
    EXPECT_EQ(rows->back().createdFolders, QStringList{QStringLiteral("post")});

    ASSERT_TRUE(fixture.writer().undo(change).has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("post/a.jpg")), QByteArray("A"));
    EXPECT_EQ(fixture.read(QStringLiteral("post/img/b.png")), QByteArray("B"));
}

TEST_F(UndoTest, AJournalErrorAfterTheFilesWereWrittenSaysSo)
{
    fixture.write(QStringLiteral("TODO.md"), "- [ ] a\n");
    const qint64 change =
        perform(QStringLiteral("Complete"), {complete(QStringLiteral("TODO.md"), 0)});
    // The trigger is added after the change is made and stops only updates to undone, so the undo
    // fails at its last journal step, with the file already written.
    ASSERT_TRUE(fixture.store().db().write([](Database& db) {
        return db.execute(QStringLiteral(
            "CREATE TRIGGER refuseUndone BEFORE UPDATE OF state ON journal "
            "WHEN NEW.state = 'undone' BEGIN SELECT RAISE(ABORT, 'journal is locked'); END"));
    }));
    auto receipt = fixture.writer().undo(change);
    ASSERT_FALSE(receipt.has_value());
    EXPECT_EQ(receipt.error().kind, WriteRefusal::Kind::failed);
    EXPECT_TRUE(receipt.error().message.startsWith(
        QStringLiteral("The files were written back, but the journal could not record it: ")))
        << receipt.error().message.toStdString();
    // The restored file stays: a journal failure does not roll it back.
    EXPECT_EQ(fixture.read(QStringLiteral("TODO.md")), QByteArray("- [ ] a\n"));
}

}  // namespace
