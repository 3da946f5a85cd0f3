/*
 * Turns folders into bookmark bytes with RootAccess and resolves those bytes back to a path. A
 * result carries refreshed bytes only when another folder now stands at the bookmarked path, and
 * the caller should then keep these in place of the old ones. HeldAccess is checked on its own: it
 * starts out held and ends on the first stop.
 */
#include "HeldAccess.h"
#include "RootAccess.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

TEST(RootAccess, BookmarkResolvesToTheFolder)
{
    QTemporaryDir dir;
    const auto data = RootAccess::bookmark(dir.path());
    ASSERT_TRUE(data.has_value()) << data.error().toStdString();
    const auto resolved = RootAccess::resolve(*data);
    ASSERT_TRUE(resolved.has_value());
    // The temporary folder may itself lie behind a link, so the expected path is the canonical
    // one.
    EXPECT_EQ(resolved->path, QDir(dir.path()).canonicalPath());
    EXPECT_EQ(resolved->refreshed, std::nullopt);
}

TEST(RootAccess, ReplacedFolderIsStaleAndRefreshed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("vault"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The bookmark has to be taken before the swap below, so that it describes the folder that is
    // moved away.
    const QByteArray data = RootAccess::bookmark(folder).value();
    // The old folder stays on disk under another name, so the new one has another inode.
    ASSERT_TRUE(QDir().rename(folder, dir.filePath(QStringLiteral("vault-old"))));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto resolved = RootAccess::resolve(data);
    ASSERT_TRUE(resolved.has_value());
    ASSERT_TRUE(resolved->refreshed.has_value());
    // The refreshed bytes describe the new folder, so resolving them asks for no further refresh.
    const auto again = RootAccess::resolve(*resolved->refreshed);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->refreshed, std::nullopt);
}

TEST(RootAccess, FailuresCarryADescription)
{
    QTemporaryDir dir;
    // Malformed bytes and empty bytes both come back as an error with a text, not as an empty
    // path.
    for (const QByteArray& bad : {QByteArray("not a bookmark"), QByteArray()}) {
        const auto r = RootAccess::resolve(bad);
        ASSERT_FALSE(r.has_value());
        EXPECT_FALSE(r.error().description.isEmpty());
    }
    const QString folder = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray data = RootAccess::bookmark(folder).value();
    // Here nothing takes the folder's place, so resolving fails instead of refreshing.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const auto r = RootAccess::resolve(data);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().description.contains(QStringLiteral("No such file")));
    EXPECT_FALSE(RootAccess::bookmark(folder).has_value());
    EXPECT_FALSE(RootAccess::bookmark(QStringLiteral("relative/path")).has_value());
}

TEST(HeldAccess, EndsExactlyOnce)
{
    HeldAccess access(QStringLiteral("/tmp"));
    EXPECT_TRUE(access.isHeld());
    access.stop();
    EXPECT_FALSE(access.isHeld());
    access.stop();
    EXPECT_FALSE(access.isHeld());
}
