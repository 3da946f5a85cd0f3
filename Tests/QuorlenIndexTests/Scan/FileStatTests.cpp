#include "Scan/FileStat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace quorlen;

TEST(FileStat, DescribesPathsWithoutFollowingLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.md"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("dangling"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600),
              0);

    const auto stat = FileStat::of(file);
    ASSERT_TRUE(stat.has_value());
    EXPECT_EQ(stat->kind, FileStat::Kind::file);
    EXPECT_EQ(stat->size, 5);
    EXPECT_NE(stat->inode, 0u);
    EXPECT_FALSE(stat->isDataless);
    const std::pair<const char*, FileStat::Kind> kinds[] = {
        {"sub", FileStat::Kind::directory},
        {"link", FileStat::Kind::symlink},
        {"dangling", FileStat::Kind::symlink},
        {"fifo", FileStat::Kind::other},
    };
    for (const auto& [name, kind] : kinds) {
        const auto entry = FileStat::of(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(entry.has_value()) << name;
        EXPECT_EQ(entry->kind, kind) << name;
    }
    EXPECT_EQ(FileStat::of(dir.filePath(QStringLiteral("missing"))), std::nullopt);

    // Read through the open folder, every entry is described as by its path.
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const char* name : {"a.md", "sub", "link", "dangling", "fifo"})
        EXPECT_EQ(FileStat::readAt(folder, name),
                  FileStat::read(dir.filePath(QString::fromUtf8(name))))
            << name;
    EXPECT_EQ(FileStat::readAt(folder, "missing"), std::unexpected(ENOENT));
    ::close(folder);
}

TEST(FileStat, KeepsSubSecondModificationTimes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.md"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct timespec times[2] = {{1'700'000'000, 250'000'000}, {1'700'000'000, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const auto stat = FileStat::of(file);
    ASSERT_TRUE(stat.has_value());
    EXPECT_DOUBLE_EQ(stat->mtime, 1'700'000'000.25);
}

TEST(FileStat, RealPathResolvesLinksOrCleansThePath)
{
    QTemporaryDir dir;
    const QString real = realPath(dir.path());
    ASSERT_TRUE(QDir(real).mkpath(QStringLiteral("target/inner")));
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/target"), real + QStringLiteral("/via")));
    EXPECT_EQ(realPath(real + QStringLiteral("/via/inner/..")), real + QStringLiteral("/target"));
    EXPECT_EQ(realPath(real + QStringLiteral("/missing/./x/../y")),
              real + QStringLiteral("/missing/y"));
}
