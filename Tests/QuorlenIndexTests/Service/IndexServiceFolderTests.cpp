/*
 * Checks two functions that work from folder records and the disk, without a running service. One
 * sorts the symbolic links of a watched folder into followed, followed but not granted, watched
 * and not followed; the other gathers the submodule paths named in .gitmodules files. The records
 * are made by hand, while the links and files they mention are created in a temporary folder.
 */
#include "Scan/FileStat.h"
#include "Service/IndexService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The lists must agree with what the test puts on disk, since the functions learn from the record
// which links and markers a folder has.
FolderRecord folder(const QString& path, QStringList markers, QStringList symlinks = {})
{
    FolderRecord record;
    record.rootID = QStringLiteral("R");
    record.path = path;
    record.markers = std::move(markers);
    record.symlinks = std::move(symlinks);
    return record;
}

}  // namespace

TEST(ServiceFolders, LinksAreFollowedWatchedOrSkipped)
{
    QTemporaryDir dir;
    // The temporary folder may itself lie behind a link, as on macOS. Resolving it first lets the
    // expected targets equal the resolved ones.
    const QString base = realPath(dir.path());
    for (const char* name : {"root/sub", "target/inner", "elsewhere"})
        QDir().mkpath(base + u'/' + QLatin1String(name));
    const QString root = base + QStringLiteral("/root");
    QFile::link(base + QStringLiteral("/target"), root + QStringLiteral("/docs"));
    QFile::link(base + QStringLiteral("/elsewhere"), root + QStringLiteral("/other"));
    QFile::link(base + QStringLiteral("/target/inner"), root + QStringLiteral("/sub/w"));
    QFile::link(base + QStringLiteral("/elsewhere"), root + QStringLiteral("/sub/x"));

    const std::vector<IndexService::Granted> granted = {
        {QStringLiteral("T"), base + QStringLiteral("/target")},
        {QStringLiteral("I"), base + QStringLiteral("/target/inner")},
    };
    // The record of "sub" comes before that of the root, yet the links come back ordered by path:
    // docs, other, sub/w, sub/x. The list after the records names the links to follow, and "docs/"
    // matches "docs" despite its slash. "other" is on that list but its target lies in no granted
    // folder; "sub/x" has the same target and is not on the list.
    const auto links = IndexService::links(
        root,
        {folder(QStringLiteral("sub"), {}, {QStringLiteral("w"), QStringLiteral("x")}),
         folder(QString(), {}, {QStringLiteral("docs"), QStringLiteral("other")})},
        {QStringLiteral("docs/"), QStringLiteral("other"), QStringLiteral("sub/w")}, granted);
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0], (FolderLink{QStringLiteral("docs"),
                                    QUrl::fromLocalFile(base + QStringLiteral("/target")),
                                    FolderLink::State::followed(QStringLiteral("T"))}));
    EXPECT_EQ(links[1].state, FolderLink::State::followedNotGranted());
    // The first granted folder holding the target wins, even when a later one is nearer.
    EXPECT_EQ(links[2].path, QStringLiteral("sub/w"));
    EXPECT_EQ(links[2].state, FolderLink::State::followed(QStringLiteral("T")));
    EXPECT_EQ(links[3].state, FolderLink::State::notFollowed());

    // The same link with an empty list of links to follow: its target is granted anyway, so it
    // counts as watched rather than not followed.
    const auto unfollowed =
        IndexService::links(root, {folder(QString(), {}, {QStringLiteral("docs")})}, {}, granted);
    ASSERT_EQ(unfollowed.size(), 1u);
    EXPECT_EQ(unfollowed[0].state, FolderLink::State::watched());
}

TEST(ServiceFolders, SubmodulesComeFromEachGitmodulesFile)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("a/b")));
    QFile modules(dir.filePath(QStringLiteral("a/b/.gitmodules")));
    ASSERT_TRUE(modules.open(QIODevice::WriteOnly));
    modules.write(
        "[submodule \"lib\"]\n\tpath = lib\n\turl = x\n[submodule \"v\"]\n\tpath = vendor\n");
    // Closed before the call, so that the text is on disk when the function reads it.
    modules.close();
    // Paths in the file count from its own folder, giving "a/b/lib" and "a/b/vendor". The last
    // argument lists paths to leave out, counted from the root: "a/b/vendor/" removes the second,
    // while "lib" does not match "a/b/lib". Folder "c" claims a .gitmodules file that does not
    // exist and adds nothing.
    const auto paths =
        IndexService::submodules(dir.path(),
                                 {folder(QStringLiteral("a/b"), {QStringLiteral(".gitmodules")}),
                                  folder(QStringLiteral("c"), {QStringLiteral(".gitmodules")})},
                                 {QStringLiteral("lib"), QStringLiteral("a/b/vendor/")});
    EXPECT_EQ(paths, QStringList{QStringLiteral("a/b/lib")});
}
