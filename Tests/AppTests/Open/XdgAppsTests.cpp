/*
 * Checks how desktop entries and mimeapps.list in a temporary XDG tree turn into installed
 * editors, default apps and associated apps. The fixture writes the same tree before each test. A
 * test then reads it whole with XdgApps::read, looks up one editor with XdgApps::find, or runs
 * InstalledApps on it, which also follows later changes to the folders. The last test builds a
 * tree of its own and compares the answers with those of the xdg-mime tool.
 */
#include "OpenFixture.h"

#include "Open/InstalledApps.h"
#include "Open/XdgApps.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// googletest builds a new fixture object for each test, so a test may add or delete entries in its
// tree without changing what the next one reads.
class XdgAppsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs on a tree that
        // could not be created.
        ASSERT_TRUE(tree.dir.isValid());
        const QString home = tree.dataHome() + "/applications";
        const QString system = tree.system() + "/applications";
        const QString flatpak = tree.dataHome() + "/flatpak/exports/share/applications";
        tree.app(home, "dev.zed.Zed.desktop", "Zed", "zed %U", "MimeType=text/markdown;\n");
        // An entry in a subfolder gets an ID with the slash turned into a dash: kde4/sub.desktop
        // is looked up as kde4-sub.desktop.
        tree.app(home, "kde4/sub.desktop", "Sub", "sub %f");
        // The data home comes before the system folder, so this hidden entry masks the system's
        // typora.desktop of the same ID and Typora counts as not installed.
        put(home + "/typora.desktop", "[Desktop Entry]\nHidden=true\n");
        put(home + "/code.desktop", "not an entry at all");  // broken: the system's shows
        tree.app(system, "typora.desktop", "Typora", "typora %U", "MimeType=text/markdown;\n");
        tree.app(system, "code.desktop", "Visual Studio Code", "/usr/share/code/code %F",
                 "MimeType=text/plain;text/markdown;\n");
        // NoDisplay only keeps an app out of menus. The tests expect this one to be found by ID
        // and listed for text/markdown.
        tree.app(system, "quiet.desktop", "Quiet", "quiet %f",
                 "NoDisplay=true\nMimeType=text/markdown;\n");
        tree.app(system, "removed.desktop", "Removed", "removed %f", "MimeType=text/markdown;\n");
        tree.app(flatpak, "md.obsidian.Obsidian.desktop", "Obsidian", "obsidian %u",
                 "MimeType=x-scheme-handler/obsidian;\n");
        // Each section has a case to decide. No entry exists for gone.desktop, so the next
        // default, code.desktop, must win. Zed's own file declares only text/markdown, and the
        // added line ties it to text/plain as well. The file removed.desktop declares
        // text/markdown but loses it here.
        put(tree.configHome() + "/mimeapps.list",
            "[Default Applications]\ntext/markdown=gone.desktop;code.desktop;typora.desktop\n"
            "[Added Associations]\ntext/plain=dev.zed.Zed.desktop;\n"
            "[Removed Associations]\ntext/markdown=removed.desktop;\n");
    }

    // Turns a null entry into an empty ID, so a missing entry fails a comparison instead of
    // crashing the test.
    static QString id(const DesktopEntry* entry) { return entry ? entry->id : QString(); }

    XdgTree tree;
};

TEST_F(XdgAppsTest, ReadsTheTree)
{
    const XdgApps apps = XdgApps::read(tree.dirs());
    EXPECT_EQ(id(apps.entry("kde4-sub.desktop")), "kde4-sub.desktop");
    EXPECT_EQ(apps.entry("typora.desktop"), nullptr) << "hidden in the data home";
    ASSERT_NE(apps.entry("code.desktop"), nullptr) << "a broken file lets the next folder's show";
    // The ID is the same in both folders; only the location shows that the system's file was the
    // one taken.
    EXPECT_EQ(apps.entry("code.desktop")->location, tree.system() + "/applications/code.desktop");
    EXPECT_NE(apps.entry("quiet.desktop"), nullptr) << "NoDisplay apps are installed";

    EXPECT_EQ(id(apps.first(desktopIDs(Editor::zed))), "dev.zed.Zed.desktop");
    EXPECT_EQ(id(apps.first(desktopIDs(Editor::vscode))), "code.desktop");
    EXPECT_EQ(id(apps.first(desktopIDs(Editor::obsidian))), "md.obsidian.Obsidian.desktop");
    EXPECT_EQ(apps.first(desktopIDs(Editor::typora)), nullptr);
}

TEST_F(XdgAppsTest, DefaultsAndAssociations)
{
    const XdgApps apps = XdgApps::read(tree.dirs());
    EXPECT_EQ(id(apps.defaultFor({"text/markdown", "text/plain"})), "code.desktop")
        << "the first installed default";
    EXPECT_EQ(id(apps.defaultFor({"x-scheme-handler/obsidian"})), "md.obsidian.Obsidian.desktop")
        << "no default: the first associated app";
    EXPECT_EQ(apps.defaultFor({"x-scheme-handler/nova"}), nullptr);

    QStringList associated;
    for (const DesktopEntry* entry : apps.appsFor({"text/markdown", "text/plain"}))
        associated << entry->id;
    // Zed and Visual Studio Code are each tied to both types yet appear once. Of the other
    // markdown apps, typora.desktop is hidden and removed.desktop was taken out by mimeapps.list.
    EXPECT_EQ(associated, (QStringList{"dev.zed.Zed.desktop", "code.desktop", "quiet.desktop"}));
}

TEST_F(XdgAppsTest, FindsOneEditorWithoutReadingEverything)
{
    const auto zed = XdgApps::find(tree.dirs(), desktopIDs(Editor::zed));
    ASSERT_TRUE(zed);
    EXPECT_EQ(zed->name, "Zed");
    EXPECT_FALSE(XdgApps::find(tree.dirs(), desktopIDs(Editor::typora))) << "hidden";
    EXPECT_EQ(XdgApps::find(tree.dirs(), desktopIDs(Editor::vscode))->location,
              tree.system() + "/applications/code.desktop");
    // Written after the earlier lookups, so the next find has to see the folders as they are now.
    tree.app(tree.system() + "/applications", "jetbrains-goland-3f2a.desktop", "GoLand",
             "goland %f");
    EXPECT_EQ(XdgApps::find(tree.dirs(), desktopIDs(Editor::jetbrains))->name, "GoLand");
}

TEST_F(XdgAppsTest, InstalledAppsFollowTheFolders)
{
    InstalledApps installed(tree.dirs());
    installed.setSettleTime(std::chrono::milliseconds(10));
    // Before any refresh has finished, the editor is looked up directly.
    EXPECT_TRUE(await(installed.url(Editor::zed)).has_value());
    // Refreshes under way end here, before the counter below is connected, so the count of 1
    // belongs to watch() alone.
    installed.waitForRefreshes();
    // The answer is the URL of the desktop entry itself, not of the program on its Exec line.
    EXPECT_EQ(await(installed.url(Editor::vscode)),
              QUrl::fromLocalFile(tree.system() + "/applications/code.desktop"));
    EXPECT_FALSE(await(installed.url(Editor::typora)));
    EXPECT_FALSE(await(installed.url(Editor::xcode)));

    int refreshes = 0;
    // Heard on this thread; the receiver goes before `refreshes` does, and with it any call
    // still queued.
    QObject receiver;
    // Queued calls run in this thread's event loop, so the plain int needs no lock even if the
    // signal comes from another thread.
    QObject::connect(
        &installed, &InstalledApps::refreshed, &receiver, [&] { ++refreshes; },
        Qt::QueuedConnection);
    installed.watch();
    installed.watch();  // once
    settle([&] { return refreshes == 1; });
    ASSERT_TRUE(QFile::remove(tree.dataHome() + "/applications/dev.zed.Zed.desktop"));
    tree.app(tree.system() + "/applications", "windsurf.desktop", "Windsurf", "windsurf %F");
    // The removal and the addition are in different folders, so the condition holds only once both
    // have been taken in.
    settle([&] {
        return !await(installed.url(Editor::zed)) && await(installed.url(Editor::windsurf));
    });
}

// The same answer as the xdg-utils tool, for an entry installed under a temporary data home.
TEST_F(XdgAppsTest, AgreesWithXdgMime)
{
    const QString tool = QStandardPaths::findExecutable("xdg-mime");
    if (tool.isEmpty()) GTEST_SKIP() << "xdg-mime is not installed (apt-get install xdg-utils)";
    // A tree of its own: xdg-mime wants the Exec program to exist.
    XdgTree own;
    const QString applications = own.dataHome() + "/applications";
    own.app(applications, "fixture-writer.desktop", "Fixture Writer", "/bin/true %f",
            "MimeType=text/markdown;\n");
    // This entry declares both types, but mimeapps.list names a default only for text/markdown.
    // Thus text/x-fixture checks the fallback to an associated app, and text/markdown checks that
    // the default wins over this entry.
    own.app(applications, "fixture-other.desktop", "Fixture Other", "/bin/true %f",
            "MimeType=text/markdown;text/x-fixture;\n");
    put(own.configHome() + "/mimeapps.list",
        "[Default Applications]\ntext/markdown=fixture-writer.desktop\n");
    QDir().mkpath(own.system());

    const auto query = [&](const QString& type) {
        QProcessEnvironment env;  // nothing of the real session
        // The child process sees only the variables inserted here, so the user's own data folders,
        // config and desktop settings cannot change its answer.
        env.insert("HOME", own.home());
        // The tool is a shell script that calls standard commands, so it still needs a PATH.
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("XDG_DATA_HOME", own.dataHome());
        env.insert("XDG_DATA_DIRS", own.system());
        env.insert("XDG_CONFIG_HOME", own.configHome());
        env.insert("XDG_CONFIG_DIRS", own.path("etc/xdg"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(tool, {"query", "default", type});
        EXPECT_TRUE(process.waitForFinished(10000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    XdgDirs dirs = own.dirs();
    // The tool is told only of the data home and the system folder, so the export folders must go
    // for both sides to search the same places.
    dirs.exportDirs.clear();
    const XdgApps apps = XdgApps::read(dirs);
    for (const QString type : {"text/markdown", "text/x-fixture"}) {
        SCOPED_TRACE(type.toStdString());
        const QString expected = query(type);
        // An empty answer would compare equal to the empty ID of a missing entry, and the test
        // would pass with nothing found on either side.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(id(apps.defaultFor({type})), expected);
    }
}

}  // namespace
