/*
 * Hands lists of file changes to the writer's prepare and checks the steps or the refusal that
 * come back, without performing any of them. The fixture tests first put files, links or index
 * records in place, since prepare judges the changes against them. Successful cases look at the
 * steps' bytes, lines and folders; failing ones go through a helper that returns the refusal for
 * comparison. One test needs no folder and only compares the value types used by the others.
 */
#include "Store/RecordTable.h"
#include "Writer/FileChange.h"
#include "Writer/WriteReceipt.h"
#include "Writer/WriteRefusal.h"
#include "WriterTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

const QString kTodo = QStringLiteral("TODO.md");

struct PrepareTest : ::testing::Test {
    WriterFixture fixture;

    FileChange complete(const QString& path, qsizetype line) const
    {
        return FileChange(fixture.file(path), FileChange::ItemOnLine{line, Mutation::complete()});
    }
    // If prepare succeeds unexpectedly, this records a failure and returns a default refusal, so
    // the caller's comparison still runs without asking a successful result for its error.
    WriteRefusal refusal(const std::vector<FileChange>& changes)
    {
        auto steps = fixture.writer().prepare(changes);
        EXPECT_FALSE(steps.has_value());
        return steps ? WriteRefusal{} : steps.error();
    }
};

TEST(WriteTypes, ValuesCompareMemberWise)
{
    Item item;
    item.path = QStringLiteral("notes/todo.md");
    item.line = 2;
    item.anchor = Anchor{item.path, QStringLiteral("buy milk"), std::nullopt, 7};
    const FileChange change = FileChange::item(item, QStringLiteral("A"), Mutation::complete());
    // The root comes from the separate argument and the path from the item; the kind below carries
    // the item's anchor, not its line number.
    EXPECT_EQ(change.file, (RootPath{QStringLiteral("A"), QStringLiteral("notes/todo.md")}));
    EXPECT_EQ(change.kind, FileChange::Kind(FileChange::Item{item.anchor, Mutation::complete()}));

    // A function has no equality: edits compare by their file alone.
    const auto upper = [](const QString& text) -> std::expected<QString, Refusal> {
        return text.toUpper();
    };
    const auto lower = [](const QString& text) -> std::expected<QString, Refusal> {
        return text.toLower();
    };
    EXPECT_EQ(FileChange(change.file, FileChange::Edit{upper}),
              FileChange(change.file, FileChange::Edit{lower}));
    // The same file with another kind of change is a different value, even though the function
    // inside an edit is ignored.
    EXPECT_NE(FileChange(change.file, FileChange::Edit{upper}),
              FileChange(change.file, FileChange::Remove{}));

    // The file counts in the comparison: the same message with and without one makes two different
    // refusals.
    EXPECT_NE(WriteRefusal::failed(QStringLiteral("x")),
              WriteRefusal::failed(QStringLiteral("x"), change.file));
    EXPECT_EQ(WriteRefusal::nothingToUndo(), WriteRefusal::nothingToUndo());
    // Change 0 is also what resolve reports when a restore needed no write.
    EXPECT_EQ(WriteReceipt{}.change, 0);
    EXPECT_TRUE(WriteReceipt{}.files.empty());
}

TEST_F(PrepareTest, PathsOutsideTheFolderAreRefused)
{
    const QString outside = fixture.tempPath() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(fixture.absolute(QStringLiteral("out"))).constData()),
              0);
    // The first entries climb out, start at the root of the disk, hold an empty or "." part, end
    // in a slash or name nothing. The last two look harmless as text but pass through the link;
    // the folder "deeper" doesn't exist, so the link has to be noticed further up the path.
    for (const char* path :
         {"../x.md", "/x.md", "a//b.md", "a/./b.md", "a/", "", "out/new.md", "out/deeper/new.md"}) {
        const QString text = QString::fromUtf8(path);
        EXPECT_EQ(
            refusal({FileChange(fixture.file(text), FileChange::Create{QStringLiteral("x")})}),
            WriteRefusal::failed(QStringLiteral("Not a path inside the folder: ") + text))
            << path;
    }
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/new.md")));

    QDir().mkpath(fixture.absolute(QStringLiteral("in")));
    // The target is relative, so the link leads to "in" beside it. A link that stays inside the
    // folder is allowed, which shows that the destination is what counts, not the link.
    ASSERT_EQ(
        ::symlink("in", QFile::encodeName(fixture.absolute(QStringLiteral("alias"))).constData()),
        0);
    EXPECT_TRUE(fixture.writer()
                    .prepare({FileChange(fixture.file(QStringLiteral("alias/new.md")),
                                         FileChange::Create{QStringLiteral("x")})})
                    .has_value());
    // The fixture's writer knows the root "R" only.
    EXPECT_EQ(refusal({FileChange(RootPath{QStringLiteral("Q"), QStringLiteral("a.md")},
                                  FileChange::Remove{})}),
              WriteRefusal::rootUnavailable(QStringLiteral("Q")));
}

TEST_F(PrepareTest, TwoCompletionsOfOneFileMakeOneStep)
{
    fixture.write(kTodo, "# Tasks\n\n- [ ] one\n- [ ] two\n");
    // Both changes end up in one step: the second works on the result of the first, and the step
    // collects both line numbers.
    auto steps = fixture.writer().prepare({complete(kTodo, 2), complete(kTodo, 3)});
    ASSERT_TRUE(steps.has_value());
    ASSERT_EQ(steps->size(), 1u);
    EXPECT_EQ((*steps)[0].lines, (std::vector<qsizetype>{2, 3}));
    EXPECT_EQ((*steps)[0].after, QByteArray("# Tasks\n\n- [x] one\n- [x] two\n"));
    // No index record was saved for this file, and that alone doesn't count as a change since
    // indexing.
    EXPECT_FALSE((*steps)[0].changedSinceIndexed);
}

TEST_F(PrepareTest, NewFilesListTheFoldersTheyCreate)
{
    // This folder exists beforehand, so the step for a/b/c.md may list only "a/b".
    QDir().mkpath(fixture.absolute(QStringLiteral("a")));
    auto steps = fixture.writer().prepare({
        FileChange(fixture.file(QStringLiteral("notes/new.md")),
                   FileChange::Create{QStringLiteral("n")}),
        FileChange(fixture.file(QStringLiteral("notes/other.md")), FileChange::CreateData{"o"}),
        FileChange(fixture.file(QStringLiteral("a/b/c.md")),
                   FileChange::Create{QStringLiteral("c")}),
        FileChange(fixture.file(QStringLiteral("d/e/f.md")),
                   FileChange::Create{QStringLiteral("f")}),
    });
    ASSERT_TRUE(steps.has_value());
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].createdFolders, QStringList{QStringLiteral("notes")});
    // The step before already creates "notes". Nothing is on disk yet, so prepare has to remember
    // the folders planned by earlier steps.
    EXPECT_TRUE((*steps)[1].createdFolders.isEmpty());
    EXPECT_EQ((*steps)[2].createdFolders, QStringList{QStringLiteral("a/b")});
    // Outer folders come first, the order in which they have to be made.
    EXPECT_EQ((*steps)[3].createdFolders,
              (QStringList{QStringLiteral("d"), QStringLiteral("d/e")}));
    EXPECT_EQ((*steps)[0].after, QByteArray("n"));
    // No value means that the file did not exist, which differs from an existing empty file.
    EXPECT_EQ((*steps)[0].before, std::nullopt);
}

TEST_F(PrepareTest, RefusalsBeforeAnyWrite)
{
    fixture.write(kTodo, "- [ ] one\n");
    // These two bytes are not valid UTF-8, and in the middle of the text they can't be read as a
    // byte order mark.
    fixture.write(QStringLiteral("bad.md"), "ok \xff\xfe bytes\n");
    // The length is given because the bytes hold a zero; without it the array would end after "a".
    fixture.write(QStringLiteral("nul.md"), QByteArray("a\0b\n", 4));
    ASSERT_EQ(::symlink("TODO.md",
                        QFile::encodeName(fixture.absolute(QStringLiteral("link.md"))).constData()),
              0);
    const auto file = [&](const char* path) { return fixture.file(QString::fromUtf8(path)); };
    const auto keep = [](const QString& text) -> std::expected<QString, Refusal> { return text; };

    EXPECT_EQ(refusal({complete(QStringLiteral("bad.md"), 0)}),
              WriteRefusal::unreadable(file("bad.md")));
    EXPECT_EQ(refusal({complete(QStringLiteral("nul.md"), 0)}),
              WriteRefusal::unreadable(file("nul.md")));
    EXPECT_EQ(refusal({complete(QStringLiteral("none.md"), 0)}),
              WriteRefusal::missing(file("none.md")));
    // The link leads to a readable file inside the folder, yet it counts as missing, for an edit
    // and for a removal alike.
    EXPECT_EQ(refusal({complete(QStringLiteral("link.md"), 0)}),
              WriteRefusal::missing(file("link.md")));
    EXPECT_EQ(refusal({FileChange(file("link.md"), FileChange::Remove{})}),
              WriteRefusal::missing(file("link.md")));
    EXPECT_EQ(refusal({FileChange(file("TODO.md"), FileChange::Create{QStringLiteral("x")})}),
              WriteRefusal::exists(file("TODO.md")));
    // A set that changes nothing at all is refused; an unchanged file beside a changed one is
    // merely left out, as the next test shows.
    EXPECT_EQ(refusal({FileChange(file("TODO.md"), FileChange::Edit{keep})}),
              WriteRefusal::notApplicable(file("TODO.md"), QStringLiteral("Nothing to change.")));
    // The order of the two changes decides the message: here the edit comes first, in the next
    // check the removal does.
    EXPECT_EQ(refusal({complete(kTodo, 0), FileChange(file("TODO.md"), FileChange::Remove{})}),
              WriteRefusal::failed(
                  QStringLiteral("A file can't be edited and removed in the same change.")));
    EXPECT_EQ(
        refusal({FileChange(file("TODO.md"), FileChange::Remove{}), complete(kTodo, 0)}),
        WriteRefusal::failed(QStringLiteral("A new file can't be edited in the same change.")));
    // new.md is not on disk, so the clash is found among the changes of the set itself.
    EXPECT_EQ(
        refusal({FileChange(file("new.md"), FileChange::Create{QStringLiteral("x")}),
                 FileChange(file("new.md"), FileChange::Create{QStringLiteral("y")})}),
        WriteRefusal::failed(QStringLiteral("A new file can't be edited in the same change.")));
    const auto refuse = [](const QString&) -> std::expected<QString, Refusal> {
        return std::unexpected(Refusal::notApplicable(QStringLiteral("No.")));
    };
    // The function's own message is kept, and the file is added to it.
    EXPECT_EQ(refusal({FileChange(file("TODO.md"), FileChange::Edit{refuse})}),
              WriteRefusal::notApplicable(file("TODO.md"), QStringLiteral("No.")));
}

TEST_F(PrepareTest, AnUnchangedFileGetsNoStepAndAnEmptyFileIsText)
{
    fixture.write(kTodo, "- [ ] one\n");
    fixture.write(QStringLiteral("empty.md"), QByteArray());
    const auto keep = [](const QString& text) -> std::expected<QString, Refusal> { return text; };
    const auto fill = [](const QString& text) -> std::expected<QString, Refusal> {
        return text + QStringLiteral("- [ ] new\n");
    };
    auto steps = fixture.writer().prepare(
        {FileChange(fixture.file(kTodo), FileChange::Edit{keep}),
         FileChange(fixture.file(QStringLiteral("empty.md")), FileChange::Edit{fill})});
    ASSERT_TRUE(steps.has_value());
    ASSERT_EQ(steps->size(), 1u);
    EXPECT_EQ((*steps)[0].file.path, QStringLiteral("empty.md"));
    // The value is present but empty: the file existed with no bytes. Compare the missing value of
    // a new file.
    EXPECT_EQ((*steps)[0].before, QByteArray(""));
    EXPECT_EQ((*steps)[0].after, QByteArray("- [ ] new\n"));
}

TEST_F(PrepareTest, AUtf16FileKeepsItsMarkAndOtherLines)
{
    // Mixes what a careless rewrite would lose: CRLF line ends and a last line without one.
    const QString text = QStringLiteral("# Tasks\r\n- [ ] one\r\n- [ ] two");
    // These are the bytes of the UTF-16 little-endian mark. utf16() gives units in the machine's
    // own order, so the test data fits on a little-endian machine; each unit takes two bytes.
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    fixture.write(kTodo, bytes);
    auto steps = fixture.writer().prepare({complete(kTodo, 2)});
    ASSERT_TRUE(steps.has_value());
    const QString expected = QStringLiteral("# Tasks\r\n- [ ] one\r\n- [x] two");
    QByteArray after("\xFF\xFE");
    after.append(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2);
    // One unit differs from the input, the space that became "x"; mark, line ends and length stay
    // the same.
    EXPECT_EQ((*steps)[0].after, after);
}

}  // namespace

namespace {

TEST_F(PrepareTest, AFileChangedSinceItWasIndexedIsStillEdited)
{
    fixture.write(kTodo, "- [ ] one\n");
    FileRecord record;
    record.rootID = QStringLiteral("R");
    record.path = kTodo;
    // The hash doesn't belong to the file's content, so the file looks edited since it was
    // indexed. Root and path have to match the change for the record to be found.
    record.hash = QByteArray(32, '\x07');
    ASSERT_TRUE(
        fixture.store().db().write([&](Database& db) { return RecordTable::save(db, record); }));
    auto steps = fixture.writer().prepare({complete(kTodo, 0)});
    ASSERT_TRUE(steps.has_value());
    // The difference is only flagged on the step; it is no reason to refuse.
    EXPECT_TRUE((*steps)[0].changedSinceIndexed);
}

}  // namespace
