#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorlen;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

}  // namespace

// A folder in a place others write to is ours only when it is a real folder we own: a link
// planted at its path, or a folder made by someone else, is refused.
TEST(PrivateFolderTest, OwnFolderIsMadePrivateAndRefusedWhenNotOurs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quorlen-1");
    const auto made = PrivateFolder::own(path, ::getuid());
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(modeOf(path), 0700u);

    ::chmod(QFile::encodeName(path).constData(), 0777);
    ASSERT_TRUE(PrivateFolder::own(path, ::getuid()));
    EXPECT_EQ(modeOf(path), 0700u);

    // Someone else's folder: the same folder checked for another owner.
    const auto foreign = PrivateFolder::own(path, ::getuid() + 1);
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error(), path + " belongs to another user");

    const QString linked = dir.filePath("quorlen-2");
    ASSERT_TRUE(QFile::link(dir.filePath("quorlen-1"), linked));
    const auto link = PrivateFolder::own(linked, ::getuid());
    ASSERT_FALSE(link);
    EXPECT_EQ(link.error(), linked + " is not a folder of its own");

    put(dir.filePath("quorlen-3"), "a file");
    EXPECT_FALSE(PrivateFolder::own(dir.filePath("quorlen-3"), ::getuid()));

    // Where the tests may hand a folder to another user, a real one.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4242, 4242), 0);
        EXPECT_FALSE(PrivateFolder::own(path, ::getuid()));
    }
}

// Files are made exclusively, private, and never through a link left at their name.
TEST(PrivateFolderTest, CreatesFilesExclusivelyWithoutFollowingLinks)
{
    QTemporaryDir dir;
    auto folder = PrivateFolder::own(dir.filePath("copies"), ::getuid());
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->create("a.png", "bytes"));
    EXPECT_EQ(modeOf(dir.filePath("copies/a.png")), 0600u);
    EXPECT_FALSE(folder->create("a.png", "again"));

    put(dir.filePath("victim"), "keep");
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), dir.filePath("copies/b.png")));
    EXPECT_FALSE(folder->create("b.png", "overwrite"));
    QFile victim(dir.filePath("victim"));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep");
    EXPECT_FALSE(folder->create("../escape", "x"));
}

// Removing a folder or a link never reaches past the link; copying a folder copies it whole.
TEST(PrivateFolderTest, RemovesWithoutFollowingAndCopiesFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("victim/inner")));
    put(dir.filePath("victim/inner/keep.txt"), "keep");
    auto folder = PrivateFolder::own(dir.filePath("copies"), ::getuid());
    ASSERT_TRUE(folder);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("copies/tree")));
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), dir.filePath("copies/tree/link")));
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), dir.filePath("copies/link")));

    ASSERT_TRUE(folder->remove("tree"));
    ASSERT_TRUE(folder->remove("link"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("victim/inner/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copies/tree")));

    ASSERT_TRUE(folder->copyIn("victim-copy", dir.filePath("victim")));
    QFile copied(dir.filePath("copies/victim-copy/inner/keep.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "keep");
    EXPECT_FALSE(folder->copyIn("missing", dir.filePath("nothing here")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copies/missing")));

    const QDateTime old = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    ASSERT_TRUE(folder->setModified("victim-copy", old));
    const auto entries = folder->entries();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, "victim-copy");
    EXPECT_EQ(entries->front().modified, old);
}
