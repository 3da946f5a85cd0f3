/*
 * Exercises the file helpers on real files in a temporary folder, first along a path where each
 * write succeeds and then where the file system must refuse.
 */
#include "LocalFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

TEST(LocalFiles, AppendsReplacesAndReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(LocalFiles::makeFolder(folder).has_value());
    // Making a folder that already exists must succeed as well.
    ASSERT_TRUE(LocalFiles::makeFolder(folder).has_value());
    const QString file = QDir(folder).filePath(QStringLiteral("log"));
    // A missing file has no size, which differs from a size of 0.
    EXPECT_EQ(LocalFiles::size(file), std::nullopt);
    ASSERT_TRUE(LocalFiles::append(file, "one\n").has_value());
    ASSERT_TRUE(LocalFiles::append(file, "two\n").has_value());
    // Two appends of four bytes each, newline included, give 8.
    EXPECT_EQ(LocalFiles::size(file), 8);
    EXPECT_EQ(LocalFiles::read(file).value_or(QByteArray()), "one\ntwo\n");
    ASSERT_TRUE(LocalFiles::replace(file, "new\n").has_value());
    EXPECT_EQ(LocalFiles::read(file).value_or(QByteArray()), "new\n");
}

TEST(LocalFiles, FailuresCarryTheSystemsDescription)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(LocalFiles::append(file, "x").has_value());
    // The parent is a regular file, so nothing can be created at this path, whatever the user's
    // permissions.
    const QString under = QDir(file).filePath(QStringLiteral("inside"));
    const auto described = [](const auto& result) {
        return !result.has_value() && !result.error().isEmpty();
    };
    EXPECT_TRUE(described(LocalFiles::makeFolder(under)));
    EXPECT_TRUE(described(LocalFiles::read(dir.filePath(QStringLiteral("missing")))));
    EXPECT_TRUE(described(LocalFiles::replace(under, "x")));
    // Here the target is a folder, which cannot be opened for appending.
    EXPECT_TRUE(described(LocalFiles::append(dir.path(), "x")));
}
