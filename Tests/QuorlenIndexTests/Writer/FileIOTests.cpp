/*
 * Exercises FileIO on real files in a temporary folder: each test prepares a file, link or pipe,
 * calls one or more operations on a root plus relative path, then looks at the disk as well as the
 * result. An overwrite goes into the existing file and cuts off any surplus afterwards, so a stop
 * part way leaves new bytes followed by old ones. Errors come back as a variant of a failure with
 * an errno code or a simulated crash. Paths are resolved against the root, and links that lead out
 * of it are refused.
 */
#include "Scan/FileStat.h"
#include "Writer/FileIO.h"
#include "WriterTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// Unpacks the errno failure from a result that is expected to have failed. It uses EXPECT because
// ASSERT can only return from a void function. An unexpected success or a simulated crash marks
// the test as failed and yields an empty Failure, so callers can still read its fields.
FileIO::Failure failureOf(const FileIO::Result& result)
{
    EXPECT_FALSE(result.has_value());
    if (result) return {};
    const auto* failure = std::get_if<FileIO::Failure>(&result.error());
    EXPECT_NE(failure, nullptr);
    return failure ? *failure : FileIO::Failure{};
}

struct FileIOTest : ::testing::Test {
    WriterFixture fixture;
    // Root and relative path stay separate so that FileIO itself can check the way from one to the
    // other.
    FileIO::Target target(const QString& relative) const
    {
        return FileIO::Target{fixture.rootPath(), relative};
    }
};

TEST_F(FileIOTest, OverwriteKeepsTheInodeAndCutsTheOldTail)
{
    fixture.write(QStringLiteral("a.md"), "0123456789");
    const auto before = FileStat::of(fixture.absolute(QStringLiteral("a.md")));
    ASSERT_TRUE(FileIO::overwrite(target(QStringLiteral("a.md")), "abcd").has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("abcd"));
    // The same inode shows that the bytes went into the existing file; writing a temporary file
    // and renaming it over the old one would give a new inode.
    EXPECT_EQ(FileStat::of(fixture.absolute(QStringLiteral("a.md")))->inode, before->inode);

    // Empty content is a valid overwrite: it cuts the file to zero bytes and leaves it in place.
    ASSERT_TRUE(FileIO::overwrite(target(QStringLiteral("a.md")), QByteArray()).has_value());
    EXPECT_EQ(FileStat::of(fixture.absolute(QStringLiteral("a.md")))->size, 0);
}

TEST_F(FileIOTest, OverwriteRefusesLinksAndMissingFiles)
{
    fixture.write(QStringLiteral("real.md"), "real");
    // The link text is relative, so it resolves from the folder that holds the link and points at
    // real.md beside it.
    ASSERT_EQ(::symlink("real.md", QFile::encodeName(fixture.absolute(QStringLiteral("link.md")))),
              0);
    // ELOOP is what an open with O_NOFOLLOW reports for a symbolic link as the last part of a
    // path. The link's target must keep its bytes.
    EXPECT_EQ(failureOf(FileIO::overwrite(target(QStringLiteral("link.md")), "x")).code, ELOOP);
    EXPECT_EQ(fixture.read(QStringLiteral("real.md")), QByteArray("real"));

    const FileIO::Failure missing =
        failureOf(FileIO::overwrite(target(QStringLiteral("no.md")), "x"));
    EXPECT_EQ(missing.code, ENOENT);
    // Overwrite must not create what is missing; that is left to create.
    EXPECT_FALSE(fixture.exists(QStringLiteral("no.md")));
    EXPECT_EQ(missing.text(), QStringLiteral("no.md: No such file or directory"));
}

TEST_F(FileIOTest, CreateIsExclusiveAndUsesTheUmask)
{
    fixture.write(QStringLiteral("a.md"), "keep");
    EXPECT_EQ(failureOf(FileIO::create(target(QStringLiteral("a.md")), "new")).code, EEXIST);
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("keep"));

    // The umask is set explicitly so that the expected mode does not depend on the environment:
    // 0666 without the bits in 022 is 0644.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(FileIO::create(target(QStringLiteral("b.md")), "new").has_value());
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(fixture.absolute(QStringLiteral("b.md"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The folder x does not exist, and create does not make parent folders.
    EXPECT_EQ(failureOf(FileIO::create(target(QStringLiteral("x/c.md")), "new")).code, ENOENT);
}

TEST_F(FileIOTest, StopHalfwayLeavesTheOldTail)
{
    fixture.write(QStringLiteral("a.md"), "ABCDEFGHIJKLMNOPQRST");
    // The last argument simulates a crash after half the bytes. Half of 9 rounds down to 4, so
    // 1234 replaces ABCD, and the file keeps its old length of 20 because the cut has not happened
    // yet.
    const FileIO::Result result =
        FileIO::overwrite(target(QStringLiteral("a.md")), "123456789", true);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<FileIO::SimulatedCrash>(result.error()));
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("1234EFGHIJKLMNOPQRST"));
}

TEST_F(FileIOTest, AFailureHalfwayIsMarkedAsHavingChangedTheFile)
{
    fixture.write(QStringLiteral("a.md"), "ABCDEFGH");
    // Here the callback supplies an errno at the halfway point, which gives an ordinary Failure
    // instead of a SimulatedCrash. Four of the eight bytes are already in the file, so changedFile
    // must tell the caller that the old content has to be restored.
    const FileIO::Failure failure = failureOf(FileIO::overwrite(
        target(QStringLiteral("a.md")), "12345678", false, [] { return ENOSPC; }));
    EXPECT_EQ(failure.code, ENOSPC);
    EXPECT_TRUE(failure.changedFile);
    EXPECT_EQ(fixture.read(QStringLiteral("a.md")), QByteArray("1234EFGH"));
}

TEST_F(FileIOTest, RemoveEmptyFoldersDeepestFirst)
{
    QDir().mkpath(fixture.absolute(QStringLiteral("a/b")));
    // The list names the parent first, yet a can only be removed once a/b is gone, so the function
    // has to order the folders itself.
    FileIO::removeEmptyFolders(fixture.rootPath(), {QStringLiteral("a"), QStringLiteral("a/b")});
    EXPECT_FALSE(fixture.exists(QStringLiteral("a")));

    QDir().mkpath(fixture.absolute(QStringLiteral("a/b")));
    // With a file in a, only the empty a/b may go; the parent stays along with its content.
    fixture.write(QStringLiteral("a/keep.md"), "k");
    FileIO::removeEmptyFolders(fixture.rootPath(), {QStringLiteral("a"), QStringLiteral("a/b")});
    EXPECT_FALSE(fixture.exists(QStringLiteral("a/b")));
    EXPECT_TRUE(fixture.exists(QStringLiteral("a/keep.md")));
}

TEST_F(FileIOTest, NothingIsReachedThroughAFolderLinkLeadingOutside)
{
    const QString outside = fixture.tempPath() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile file(outside + QStringLiteral("/a.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("outside");
    file.close();
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(fixture.absolute(QStringLiteral("out"))).constData()),
              0);

    // Every operation has to refuse the way through the link, and a path that climbs out with two
    // dots is refused as well.
    EXPECT_FALSE(FileIO::overwrite(target(QStringLiteral("out/a.md")), "x").has_value());
    EXPECT_FALSE(FileIO::create(target(QStringLiteral("out/b.md")), "x").has_value());
    EXPECT_FALSE(FileIO::remove(target(QStringLiteral("out/a.md"))).has_value());
    EXPECT_FALSE(FileIO::read(target(QStringLiteral("out/a.md"))).has_value());
    EXPECT_FALSE(FileIO::overwrite(target(QStringLiteral("../outside/a.md")), "x").has_value());
    // Reading the outside file again shows that it was neither changed, emptied nor removed by the
    // refused calls.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("outside"));
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/b.md")));

    // A folder link that stays inside may be on the way.
    QDir().mkpath(fixture.absolute(QStringLiteral("in")));
    ASSERT_EQ(
        ::symlink("in", QFile::encodeName(fixture.absolute(QStringLiteral("alias"))).constData()),
        0);
    EXPECT_TRUE(FileIO::create(target(QStringLiteral("alias/c.md")), "c").has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("in/c.md")), QByteArray("c"));
    // An absolute link text is accepted too when it leads back inside the root, so what counts is
    // where the link ends and not how it is written.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(fixture.absolute(QStringLiteral("in"))).constData(),
                  QFile::encodeName(fixture.absolute(QStringLiteral("absolute"))).constData()),
        0);
    EXPECT_TRUE(FileIO::overwrite(target(QStringLiteral("absolute/c.md")), "d").has_value());
    EXPECT_EQ(fixture.read(QStringLiteral("in/c.md")), QByteArray("d"));
    EXPECT_TRUE(FileIO::remove(target(QStringLiteral("absolute/c.md"))).has_value());
}

TEST_F(FileIOTest, AnEmptyFileReadsAsZeroBytes)
{
    fixture.write(QStringLiteral("empty.md"), QByteArray());
    const auto bytes = FileIO::read(target(QStringLiteral("empty.md")));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->isEmpty());
    // A missing file is an error, which keeps it distinct from an empty one.
    EXPECT_FALSE(FileIO::read(target(QStringLiteral("none.md"))).has_value());
}

// A FIFO where a file was expected: opening it for reading or writing must not wait for a
// peer. Should an open block, the test opens the other end after a long while, so that it fails
// instead of hanging.
TEST_F(FileIOTest, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    const QString path = fixture.absolute(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    {
        // A blocked read open waits for a writer, so the rescue would open the write end. The
        // check on stop() fails the test if the rescue had to step in.
        BlockedOpenRescue rescue(path, O_WRONLY);
        EXPECT_FALSE(FileIO::read(target(QStringLiteral("pipe.md"))).has_value());
        EXPECT_FALSE(rescue.stop());
    }
    {
        // Now the peer is a reader. With O_NONBLOCK the read end of a FIFO opens at once even
        // without a writer, so the rescue cannot get stuck itself.
        BlockedOpenRescue rescue(path, O_RDONLY | O_NONBLOCK);
        EXPECT_FALSE(FileIO::overwrite(target(QStringLiteral("pipe.md")), "new").has_value());
        EXPECT_FALSE(rescue.stop());
    }
}

}  // namespace
