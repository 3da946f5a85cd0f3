#include "Scan/ScanFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace quorlen;

namespace {

QByteArray bytesOf(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
    return bytes;
}

}  // namespace

// A file is read whole whatever size its stat gave: the true one, one that was smaller (the file
// grew since) or larger (it shrank), and none at all.
TEST(ScanFileSystem, ReadsAFileWholeWhateverSizeItsStatGave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScanFileSystem& files = ScanFileSystem::posix();
    for (const qsizetype size : {0, 1, 4095, 4096, 4097, 300000}) {
        const QString path = dir.filePath(QStringLiteral("f%1.md").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(size));
        file.close();
        for (const qint64 stated : {qint64(size), qint64(0), qint64(size / 2), qint64(size + 7),
                                    qint64(size * 3 + 10), qint64(-1)}) {
            const auto read = files.read(path, stated);
            ASSERT_TRUE(read.has_value()) << size << " stated " << stated;
            EXPECT_EQ(*read, bytesOf(size)) << size << " stated " << stated;
        }
        EXPECT_EQ(files.read(path), bytesOf(size));
    }
    EXPECT_EQ(files.read(dir.filePath(QStringLiteral("missing.md")), 3), std::unexpected(ENOENT));
}

// A FIFO put where a file was is never waited on, whatever size the walk saw, and a folder is no
// file.
TEST(ScanFileSystem, AFifoOrAFolderInPlaceOfAFileIsNotWaitedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ScanFileSystem::posix().read(fifo).has_value());
    EXPECT_FALSE(ScanFileSystem::posix().read(fifo, 12).has_value());
    // Nothing to read and nothing expected: no bytes, and no wait.
    const auto empty = ScanFileSystem::posix().read(fifo, 0);
    EXPECT_TRUE(!empty.has_value() || empty->isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.md")));
    EXPECT_FALSE(ScanFileSystem::posix().read(dir.filePath(QStringLiteral("sub.md")), 0));
}

// Names are listed as their text, whatever script they are in; a name that is no valid text is
// passed over.
TEST(ScanFileSystem, ListsNamesAsTheirTextAndPassesOverInvalidOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray names[] = {"plain.md", "caf\xc3\xa9.md", "\xe6\x97\xa5\xe8\xa8\x98.md",
                                "bad\xff.md"};
    for (const QByteArray& name : names) {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        FILE* made = std::fopen(path.constData(), "w");
        ASSERT_NE(made, nullptr) << name.constData();
        std::fclose(made);
    }
    const auto listed = ScanFileSystem::posix().listWithStats(dir.path());
    ASSERT_TRUE(listed.has_value());
    QStringList seen;
    for (const ScanFileSystem::Entry& entry : *listed) {
        seen.append(entry.name);
        ASSERT_TRUE(entry.stat.has_value()) << entry.name.toStdString();
        EXPECT_EQ(entry.stat->kind, FileStat::Kind::file);
    }
    std::sort(seen.begin(), seen.end());
    QStringList expected = {QStringLiteral("plain.md"), QStringLiteral("caf\u00e9.md"),
                            QStringLiteral("\u65e5\u8a18.md")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

// A listing by kinds tells files, folders, links and the rest apart as the full listing does,
// and a file read with its description is described as lstat describes it; what is no file is
// refused without a wait.
TEST(ScanFileSystem, KindsListedAndFilesDescribedAsTheirStatsSay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("note.md")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytesOf(5000));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(file.fileName(), dir.filePath(QStringLiteral("link.md"))));
    const QString fifo = dir.filePath(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const ScanFileSystem& files = ScanFileSystem::posix();
    const auto full = files.listWithStats(dir.path());
    const auto kinds = files.listWithKinds(dir.path());
    ASSERT_TRUE(full.has_value() && kinds.has_value());
    const auto byName = [](std::vector<ScanFileSystem::Entry> entries) {
        std::map<QString, FileStat::Kind> out;
        for (const ScanFileSystem::Entry& entry : entries) {
            EXPECT_TRUE(entry.stat.has_value()) << entry.name.toStdString();
            if (entry.stat) out[entry.name] = entry.stat->kind;
        }
        return out;
    };
    const std::map<QString, FileStat::Kind> expected = {
        {QStringLiteral("note.md"), FileStat::Kind::file},
        {QStringLiteral("folder"), FileStat::Kind::directory},
        {QStringLiteral("link.md"), FileStat::Kind::symlink},
        {QStringLiteral("pipe.md"), FileStat::Kind::other}};
    EXPECT_EQ(byName(*full), expected);
    EXPECT_EQ(byName(*kinds), expected);

    const auto described = files.readDescribed(file.fileName());
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->bytes, bytesOf(5000));
    EXPECT_EQ(described->stat, *files.lstat(file.fileName()));
    EXPECT_EQ(files.readDescribed(fifo), std::unexpected(EINVAL));
    EXPECT_EQ(files.readDescribed(dir.filePath(QStringLiteral("folder"))), std::unexpected(EINVAL));
    EXPECT_EQ(files.readDescribed(dir.filePath(QStringLiteral("missing.md"))),
              std::unexpected(ENOENT));
}

// A file read by its name in a held folder reads and fails as by its path, whatever its name,
// and a folder that cannot be held gives the error its path would.
TEST(ScanFileSystem, FilesReadInAHeldFolderAsByTheirPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("notes")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other")));
    const QString notes = dir.filePath(QStringLiteral("notes"));
    const QString longName = QString(200, u'n') + QStringLiteral(".md");
    for (const QString& name : {QStringLiteral("a.md"), QStringLiteral("café 日記.md"), longName}) {
        QFile file(notes + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    ASSERT_TRUE(QDir(notes).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(notes + QStringLiteral("/pipe.md")).constData(), 0600), 0);
    QFile other(dir.filePath(QStringLiteral("other/b.md")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("b");
    other.close();

    const ScanFileSystem& files = ScanFileSystem::posix();
    ScanFileSystem::HeldFolder held;
    held.hold(u"notes", notes);
    EXPECT_TRUE(held.holds(u"notes"));
    EXPECT_FALSE(held.holds(u"other"));
    for (const QString& name :
         {QStringLiteral("a.md"), QStringLiteral("café 日記.md"), longName,
          QStringLiteral("folder"), QStringLiteral("pipe.md"), QStringLiteral("missing.md")}) {
        const auto byName = files.readDescribed(held, name);
        const auto byPath = files.readDescribed(notes + u'/' + name);
        EXPECT_EQ(byName.has_value(), byPath.has_value()) << name.toStdString();
        if (byName && byPath) {
            EXPECT_EQ(byName->bytes, name.toUtf8());
            EXPECT_EQ(byName->stat, byPath->stat);
        } else if (!byName && !byPath) {
            EXPECT_EQ(byName.error(), byPath.error()) << name.toStdString();
        }
    }

    held.hold(u"other", dir.filePath(QStringLiteral("other")));
    const auto b = files.readDescribed(held, u"b.md");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->bytes, "b");
    held.hold(u"gone", dir.filePath(QStringLiteral("gone")));
    EXPECT_EQ(files.readDescribed(held, u"b.md"), std::unexpected(ENOENT));
    held.hold(u"a file", dir.filePath(QStringLiteral("other/b.md")));
    EXPECT_EQ(files.readDescribed(held, u"c.md"), std::unexpected(ENOTDIR));
}
