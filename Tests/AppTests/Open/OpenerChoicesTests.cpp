/*
 * Checks which editor or app an Opener picks for a file or folder and how it starts it, with shell
 * scripts acting as the apps. SetUp writes the vaults, scripts and desktop entries first, then
 * builds the preferences, the library, the app list and the hint, and last the opener made from
 * all four. A test awaits the future that a call returns, then settles until the started script
 * has written its arguments to a .args file, because the app runs as a process of its own.
 */
#include "OpenFixture.h"

#include "Model/FakeEngine.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"

#include "Support/FixedClock.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using Kind = EditorResolver::Reason::Kind;

namespace {

// An opener over a library whose engine knows one watched folder with two nested vaults, and
// apps that record how they were started. No login shell: it runs as if sandboxed.
class OpenerChoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.dir.isValid());
        watched = tree.path("home/w");
        // Both vaults have a .obsidian folder on disk and are also listed by the fake engine
        // below. A file under outer/inner therefore lies in two vaults at once.
        put(watched + "/outer/.obsidian/app.json", "{}");
        put(watched + "/outer/inner/.obsidian/app.json", "{}");
        put(watched + "/outer/inner/notes/a.txt", "text\n");
        put(watched + "/outer/a.txt", "text\n");
        const QString applications = tree.dataHome() + "/applications";
        for (const auto& [file, name, mime] :
             {std::tuple{"dev.zed.Zed.desktop", "Zed", "text/plain;"},
              std::tuple{"obsidian.desktop", "Obsidian", "x-scheme-handler/obsidian;"},
              std::tuple{"beta.desktop", "beta Writer", "text/plain;"},
              std::tuple{"alpha.desktop", "Alpha Pad", "text/plain;"},
              std::tuple{"quiet.desktop", "Quiet", "text/plain;"}}) {
            // The record is named after the entry file, so beta.desktop writes beta.desktop.args.
            // arg() fills %1 and leaves the %s for printf, which puts one argument on each line.
            const QString record = tree.path(QString(file) + ".args");
            put(tree.path("bin/" + QString(file)),
                QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8(), true);
            // Quiet claims text/plain like the others but has NoDisplay, so its absence from a
            // list shows that hidden entries are dropped.
            put(applications + "/" + file,
                QString("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" %U\n"
                        "MimeType=%3\n%4")
                    .arg(name, tree.path("bin/" + QString(file)), mime,
                         QString(file) == "quiet.desktop" ? "NoDisplay=true\n" : "")
                    .toUtf8());
        }
        put(tree.configHome() + "/mimeapps.list",
            "[Default Applications]\ntext/plain=dev.zed.Zed.desktop\n");

        prefs = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(tree.path("settings.json"))),
            Preferences::System{});
        // With no editor set by preference, a file without an override falls through to the
        // default in mimeapps.list.
        prefs->setCodeEditor(EditorSetting::system());
        library = std::make_unique<Library>(
            LibraryPaths{tree.path("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto engine = std::make_unique<support::FakeEngine>(clock);
                RootInfo root;
                root.id = "w";
                root.url = QUrl::fromLocalFile(watched);
                engine->roots = {root};
                // Vault paths are relative to the root "w", as are the addresses the tests open.
                engine->vaults = {RootPath{"w", "outer"}, RootPath{"w", "outer/inner"}};
                return engine;
            },
            Library::System{});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        // Opening by RootPath needs the root's folder, so no test may begin before the library
        // lists it.
        settle([this] { return library->snapshot() && library->roots().size() == 1; });
        installed = std::make_unique<InstalledApps>(tree.dirs());
        hint = std::make_unique<ObsidianHint>(*prefs, nullptr);
        Opener::System system;
        system.home = tree.home();
        system.sandboxed = true;
        opener = std::make_unique<Opener>(*library, *prefs, *installed, *hint, system);
    }

    void TearDown() override
    {
        // The opener goes first because it was built on the objects below. Waiting for the reads
        // and the engine lets them end while the temporary folder still exists.
        opener.reset();
        installed->waitForRefreshes();
        library->stop().waitForFinished();
    }

    // Members are destroyed in reverse order, so the folder outlives everything that reads from
    // it, and the clock outlives the library.
    XdgTree tree;
    QString watched;
    support::FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Library> library;
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<ObsidianHint> hint;
    std::unique_ptr<Opener> opener;
};

TEST_F(OpenerChoicesTest, TheInnerVaultKeysTheProjectEditor)
{
    // The override is keyed by the inner vault's folder, not by the file's own folder "notes". The
    // same lookup for outer/a.txt finds no override and ends at the system default.
    prefs->setProjectEditors({{watched + "/outer/inner", Editor::zed}});
    const std::optional<QUrl> root = QUrl::fromLocalFile(watched);
    const auto inner =
        await(opener->resolve(QUrl::fromLocalFile(watched + "/outer/inner/notes/a.txt"), root));
    ASSERT_FALSE(inner.empty());
    EXPECT_EQ(inner.front().editor, Editor::zed);
    EXPECT_EQ(inner.front().reason.kind, Kind::projectOverride);
    const auto outer = await(opener->resolve(QUrl::fromLocalFile(watched + "/outer/a.txt"), root));
    EXPECT_EQ(outer.front().reason.kind, Kind::systemDefault);

    // By its address in the watched folder: the installed app, with the file as a URL.
    const auto opened = await(opener->open(RootPath{"w", "outer/inner/notes/a.txt"}, 2));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.reason.kind, Kind::projectOverride);
    EXPECT_EQ(opened->way, Launch::Kind::app);
    settle([&] { return !contents(tree.path("dev.zed.Zed.desktop.args")).isEmpty(); });
    EXPECT_EQ(contents(tree.path("dev.zed.Zed.desktop.args")),
              QUrl::fromLocalFile(watched + "/outer/inner/notes/a.txt").toEncoded() + "\n");
}

TEST_F(OpenerChoicesTest, AFolderOpensInItsEditorWithoutThePluginHint)
{
    // The setting sits in the watched folder, one level above the folder being opened, hence the
    // reason rootConfig.
    put(watched + "/.quorlen.toml", "editor = \"obsidian\"\n");
    const auto opened = await(
        opener->openFolder(QUrl::fromLocalFile(watched + "/outer"), QUrl::fromLocalFile(watched)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.editor, Editor::obsidian);
    EXPECT_EQ(opened->choice.reason.kind, Kind::rootConfig);
    EXPECT_EQ(opened->way, Launch::Kind::url);
    // This vault has no plugin, the state in which opening a note offers the hint. Opening a
    // folder must not.
    EXPECT_FALSE(opened->pluginLink);
    EXPECT_FALSE(hint->showing());
    settle([&] { return !contents(tree.path("obsidian.desktop.args")).isEmpty(); });
    EXPECT_TRUE(contents(tree.path("obsidian.desktop.args")).startsWith("obsidian://open?path="));
}

TEST_F(OpenerChoicesTest, AppsForAFile)
{
    const QUrl file = QUrl::fromLocalFile(watched + "/outer/a.txt");
    std::vector<QUrl> expected;
    // Obsidian is left out because its entry claims just the link scheme. Beta is written before
    // alpha in SetUp, so the order expected here cannot come from the order of writing.
    for (const char* id : {"dev.zed.Zed", "alpha", "beta"})
        expected.push_back(
            QUrl::fromLocalFile(tree.dataHome() + "/applications/" + id + ".desktop"));
    EXPECT_EQ(await(opener->apps(file)), expected)
        << "the default first, the rest by name, no hidden";
    // Index 2 is beta, which is not the default, so its record shows that the chosen app was
    // started.
    EXPECT_TRUE(await(opener->openWith(file, expected[2])));
    settle([&] { return !contents(tree.path("beta.desktop.args")).isEmpty(); });
    // An entry file that does not exist gives a failed result rather than a fallback to another
    // app.
    EXPECT_FALSE(await(opener->openWith(file, QUrl::fromLocalFile(tree.path("none.desktop")))));
}

}  // namespace
