/*
 * Runs Opener from the tool lookup to the started process, and checks its marker, vault and plugin
 * rules and the ObsidianHint on their own. The fixture's SetUp only writes scripts and entries; a
 * test changes those it needs, then calls make(), which builds the objects and so begins the
 * lookup through the login shell. Tests that depend on the lookup's outcome wait for the found
 * flag before opening anything. What was started is read back from the .args files the scripts
 * write, and the result tells which way was taken: the tool, the installed app or a link.
 */
#include "OpenFixture.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/ObsidianLink.h"
#include "Open/Opener.h"

#include "Support/FixedClock.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

#include <gtest/gtest.h>
#include <csignal>

using namespace quorlen;
using namespace quorlen::test;
using Kind = EditorResolver::Reason::Kind;

namespace {

// A whole opener over a temporary home: fake tools on a fake login shell's PATH, fake apps in a
// temporary XDG tree, a library with no engine and preferences in a temporary file. Nothing of
// the real user's session is read.
class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.dir.isValid());
        bin = tree.path("bin");
        // The login shell: refuses anything but "-l -c script", runs the script with only the
        // fake tools' folder and the system's on its PATH.
        put(tree.path("shell"),
            QString("#!/bin/sh\n[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 64\n"
                    "PATH='%1':/usr/bin:/bin\nexport PATH\nexec /bin/sh -c \"$3\"\n")
                .arg(bin)
                .toUtf8(),
            true);
        // The zed tool records its arguments, one a line.
        put(bin + "/zed",
            QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n")
                .arg(tree.path("zed.args"))
                .toUtf8(),
            true);
        // The apps record how they were started.
        put(bin + "/zed-app",
            QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n")
                .arg(tree.path("app.args"))
                .toUtf8(),
            true);
        // No entry runs this script yet. Tests that want it write a desktop entry whose Exec line
        // points here.
        put(bin + "/handler",
            QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n")
                .arg(tree.path("handler.args"))
                .toUtf8(),
            true);
        const QString applications = tree.dataHome() + "/applications";
        // The entry has no MimeType, so it serves when zed is the chosen editor but is not offered
        // for any file type. NothingOpensWithoutApps and the empty Open With menu depend on that.
        put(applications + "/dev.zed.Zed.desktop",
            QString("[Desktop Entry]\nType=Application\nName=Zed\nExec=\"%1/zed-app\" %U\n")
                .arg(bin)
                .toUtf8());
        notes = tree.path("home/notes");
        put(notes + "/plan.md", "# Plan\n\n- [ ] ship #todo\n");
        settingsFile = tree.path("settings.json");
    }

    // Call it after the scripts and the system are as the test wants them, since the lookup starts
    // with the opener. Zed is the code editor unless the test changes it afterwards.
    void make(Opener::System system)
    {
        prefs = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(settingsFile)),
            Preferences::System{});
        prefs->setCodeEditor(EditorSetting::editor(Editor::zed));
        library = std::make_unique<Library>(
            LibraryPaths{tree.path("data"), false}, clock,
            [](const QString&, const IndexSettings&) -> Library::EngineResult {
                // Without an engine the library has no watched folders, so an address by RootPath
                // cannot be turned into a file.
                return std::unexpected(QString("no engine in this test"));
            },
            Library::System{});
        installed = std::make_unique<InstalledApps>(tree.dirs());
        hint = std::make_unique<ObsidianHint>(*prefs, nullptr);
        opener = std::make_unique<Opener>(*library, *prefs, *installed, *hint, std::move(system));
        // The connection is made after the opener is built, so it relies on the signal coming
        // later, from the event loop. A signal sent during construction would be missed and the
        // waits for found would time out.
        QObject::connect(opener.get(), &Opener::toolsFound, [this] { found = true; });
    }

    // The default limit of 30 seconds is longer than the 10 seconds settle allows, so in an
    // ordinary test the wait fails before a tool would be killed.
    Opener::System system(std::chrono::milliseconds toolLimit = std::chrono::seconds(30))
    {
        Opener::System system;
        system.loginShell = [this] { return tree.path("shell"); };
        system.home = tree.home();
        system.toolLimit = toolLimit;
        return system;
    }

    void TearDown() override
    {
        // The opener goes before the app list it uses. The list may be null, because TearDown also
        // runs when an assertion in SetUp has ended the test before make().
        opener.reset();
        if (installed) installed->waitForRefreshes();
    }

    // Declared first and so destroyed last: the temporary folder must outlive the objects that
    // read it.
    XdgTree tree;
    QString bin;
    QString notes;
    QString settingsFile;
    support::FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Library> library;
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<ObsidianHint> hint;
    std::unique_ptr<Opener> opener;
    bool found = false;  // the login shell answered
};

TEST_F(OpenerTest, OpensALineWithTheToolFoundThroughTheLoginShell)
{
    make(system());
    settle([&] { return found; });
    // The bare name "zed" maps to the full path that the shell's PATH led to.
    EXPECT_EQ(opener->tools().value("zed"), bin + "/zed");

    const QString file = notes + "/plan.md";
    const auto opened =
        await(opener->open(QUrl::fromLocalFile(file), QUrl::fromLocalFile(notes), 7));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.editor, Editor::zed);
    EXPECT_EQ(opened->choice.reason.kind, Kind::codeEditor);
    EXPECT_EQ(opened->way, Launch::Kind::cli);
    EXPECT_EQ(contents(tree.path("zed.args")), (file + ":7:1\n").toUtf8());
}

TEST_F(OpenerTest, AHungToolIsKilledAndTheChainGoesOn)
{
    // The script writes its process number and then becomes sleep through exec, so the number
    // stays that of the sleeping process. Without exec, killing the shell would leave a separate
    // sleep behind and the check below would look at the wrong process.
    put(bin + "/zed",
        QString("#!/bin/sh\necho $$ > '%1'\nexec sleep 60\n").arg(tree.path("zed.pid")).toUtf8(),
        true);
    // 300 milliseconds against a sleep of 60 seconds: the tool cannot finish by itself within the
    // limit.
    make(system(std::chrono::milliseconds(300)));
    settle([&] { return found; });

    const QString file = notes + "/plan.md";
    const auto opened =
        await(opener->open(QUrl::fromLocalFile(file), QUrl::fromLocalFile(notes), 7));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.editor, Editor::zed);
    EXPECT_EQ(opened->way, Launch::Kind::app) << "the installed app after the killed tool";
    const qint64 pid = contents(tree.path("zed.pid")).trimmed().toLongLong();
    // A missing or empty file converts to 0, and kill(0, 0) would address the test's own process
    // group and succeed, so the number is checked first.
    ASSERT_GT(pid, 1);
    // Signal 0 sends nothing and just asks whether the process exists. A killed child that has not
    // been waited for still counts as existing, so the opener must also have reaped it by now.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the hung tool is gone";
    settle([&] { return !contents(tree.path("app.args")).isEmpty(); });
    // The entry's %U takes a URL, so the app gets the file without the line number that the tool
    // would have had.
    EXPECT_EQ(contents(tree.path("app.args")), QUrl::fromLocalFile(file).toEncoded() + "\n");
}

TEST_F(OpenerTest, AHungLookupIsKilledAndLeavesNoTools)
{
    put(tree.path("shell"), "#!/bin/sh\nexec sleep 60\n", true);
    Opener::System hung = system();
    // This limit covers the shell lookup, apart from toolLimit, which covers a started tool.
    hung.lookupLimit = std::chrono::milliseconds(300);
    make(hung);
    // toolsFound is sent even when the lookup is killed. Without that, whoever waits for the tools
    // would never go on.
    settle([&] { return found; });
    EXPECT_TRUE(opener->tools().isEmpty());
    const auto opened =
        await(opener->open(QUrl::fromLocalFile(notes + "/plan.md"), QUrl::fromLocalFile(notes), 3));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->way, Launch::Kind::app);
}

TEST_F(OpenerTest, SandboxedLooksNothingUp)
{
    Opener::System sandboxed = system();
    sandboxed.sandboxed = true;
    // Asking for the shell at all fails the test; the returned path is there because the function
    // must return one.
    sandboxed.loginShell = [] {
        ADD_FAILURE() << "no shell when sandboxed";
        return QString("/bin/false");
    };
    make(sandboxed);
    EXPECT_TRUE(opener->tools().isEmpty());
}

TEST_F(OpenerTest, ObsidianPluginLinkAndHint)
{
    const QString vault = tree.path("home/vault");
    put(vault + "/.obsidian/app.json", "{}");
    put(vault + "/daily/today.md", "- [ ] call #todo\n");
    const QString applications = tree.dataHome() + "/applications";
    put(applications + "/obsidian.desktop",
        QString("[Desktop Entry]\nType=Application\nName=Obsidian\nExec=\"%1/handler\" %u\n"
                "MimeType=x-scheme-handler/obsidian;\n")
            .arg(bin)
            .toUtf8());
    make(system());
    // Takes back the zed choice of make(), so that the vault decides and not a preference.
    prefs->setCodeEditor(EditorSetting::system());
    const QUrl note = QUrl::fromLocalFile(vault + "/daily/today.md");

    // Without the plugin: the hint, then Obsidian's own link (the vault was found).
    auto opened = await(opener->open(note, QUrl::fromLocalFile(vault), 1));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.reason.kind, Kind::vault);
    EXPECT_FALSE(opened->pluginLink);
    EXPECT_TRUE(hint->showing());
    settle([&] { return !contents(tree.path("handler.args")).isEmpty(); });
    EXPECT_TRUE(contents(tree.path("handler.args")).startsWith("obsidian://open?path="));

    // Both are cleared for the second opening: a hint left showing would fail the later check, and
    // an old record would end the next settle before the new link arrives.
    hint->dismiss(false);
    QFile::remove(tree.path("handler.args"));
    // The plugin counts when it is both in the enabled list and has a manifest. The files are
    // written while the opener exists, so the state must be looked up at each opening and not kept
    // from the first.
    put(vault + "/.obsidian/community-plugins.json", "[\"quorlen\"]");
    put(vault + "/.obsidian/plugins/quorlen/manifest.json", "{\"version\": \"0.1.0\"}");
    Anchor anchor;
    anchor.text = "call #todo";
    opened = await(opener->open(note, QUrl::fromLocalFile(vault), 1, anchor));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->pluginLink);
    EXPECT_FALSE(hint->showing());
    settle([&] { return !contents(tree.path("handler.args")).isEmpty(); });
    // The vault goes by its folder name and the path in full, with its slashes encoded too. In the
    // text, the space becomes %20 and # becomes %23, since a bare # would start the link's
    // fragment and cut the text off.
    EXPECT_EQ(contents(tree.path("handler.args")),
              "obsidian://quorlen?vault=vault&path=" +
                  QUrl::toPercentEncoding(vault + "/daily/today.md") +
                  "&line=1&text=call%20%23todo\n");
}

// With the system's choice and no entry that claims Markdown, the chain runs out and the result is
// a failure. The second opening fails earlier, because the library knows no such folder.
TEST_F(OpenerTest, NothingOpensWithoutApps)
{
    make(system());
    prefs->setCodeEditor(EditorSetting::system());
    const auto opened =
        await(opener->open(QUrl::fromLocalFile(notes + "/plan.md"), QUrl::fromLocalFile(notes), 2));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(await(opener->open(RootPath{"unknown", "plan.md"}, 1)));
}

TEST(OpenerMarkers, WalkStopsAtHomeRootAndWatchedFolder)
{
    XdgTree tree;
    const QString home = tree.home();
    // This marker lies in the home folder itself and must never turn up in a result.
    put(home + "/.vscode/settings.json", "{}");
    put(home + "/w/.idea/x", "");
    put(home + "/w/p/App.xcodeproj/project.pbxproj", "");
    put(home + "/w/p/Package.swift", "");
    put(home + "/w/p/q/.obsidian/app.json", "{}");
    put(home + "/w/p/q/r/a.swift", "");
    const QString file = home + "/w/p/q/r/a.swift";
    // The walk goes up through r, q, p and w and collects the markers of each: none, .obsidian,
    // the two project names, then .idea.
    EXPECT_EQ(Opener::markers(file, std::nullopt, home),
              (QSet<QString>{".obsidian", "App.xcodeproj", "Package.swift", ".idea"}))
        << "up to, not into, the home folder";
    // The watched folder p is still searched, but w above it is not, so .idea drops out.
    EXPECT_EQ(Opener::markers(file, home + "/w/p", home),
              (QSet<QString>{".obsidian", "App.xcodeproj", "Package.swift"}))
        << "stops after the watched folder";
    // The file's own folder r holds no marker, so the set is empty even though q, one level up,
    // has one.
    EXPECT_EQ(Opener::markers(file, tree.path("elsewhere"), home), (QSet<QString>{}))
        << "outside the watched folder: its own folder only";
    // Edge cases where no folder may be searched or none has a marker: a file directly in home,
    // one in the file system's root and a relative path.
    EXPECT_EQ(Opener::markers(home + "/a.md", std::nullopt, home), QSet<QString>{});
    EXPECT_EQ(Opener::markers("/a.md", std::nullopt, home), QSet<QString>{});
    EXPECT_EQ(Opener::markers("relative/a.md", std::nullopt, home), QSet<QString>{});
}

TEST(OpenerVault, PluginStates)
{
    XdgTree tree;
    const QString outer = tree.path("outer");
    const QString inner = outer + "/inner";
    put(outer + "/.obsidian/app.json", "{}");
    put(inner + "/.obsidian/app.json", "{}");
    // The nearest folder upwards with a .obsidian folder wins, so the inner vault hides the outer
    // one for its own files.
    EXPECT_EQ(Opener::vault(inner + "/notes/a.md"), inner);
    EXPECT_EQ(Opener::vault(outer + "/a.md"), outer);
    EXPECT_EQ(Opener::vault(tree.path("none/a.md")), std::nullopt);

    const QString other = ObsidianLink::otherPluginID.toString();
    // An id must be enabled and have a manifest, otherwise the state is missing. The companion
    // passes with version 0.1, while the other plugin has a minimum: 0.59.12 or no version at all
    // is outdated, and 1.0 is enough.
    const struct {
        const char* name;
        QByteArray enabled;  // empty: no file
        std::vector<std::pair<QString, QByteArray>> manifests;
        Opener::Plugin expected;
    } cases[] = {
        {"no list", "", {}, Opener::Plugin::missing},
        {"not an array", "{}", {}, Opener::Plugin::missing},
        {"enabled without a manifest", "[\"quorlen\"]", {}, Opener::Plugin::missing},
        {"manifest but not enabled",
         "[]",
         {{"quorlen", "{\"version\":\"1.0\"}"}},
         Opener::Plugin::missing},
        {"companion",
         "[\"quorlen\"]",
         {{"quorlen", "{\"version\":\"0.1\"}"}},
         Opener::Plugin::opensLines},
        {"other plugin too old",
         "[\"" + other.toUtf8() + "\"]",
         {{other, "{\"version\":\"0.59.12\"}"}},
         Opener::Plugin::outdated},
        {"other plugin without a version",
         "[\"" + other.toUtf8() + "\"]",
         {{other, "{}"}},
         Opener::Plugin::outdated},
        {"other plugin new enough",
         "[\"" + other.toUtf8() + "\"]",
         {{other, "{\"version\":\"1.0\"}"}},
         Opener::Plugin::opensLines},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new vault, v1, v2 and so on, so no list or manifest carries over from
        // the case before.
        const QString vault = tree.path(QString("v%1").arg(++n));
        put(vault + "/.obsidian/app.json", "{}");
        if (!c.enabled.isEmpty()) put(vault + "/.obsidian/community-plugins.json", c.enabled);
        for (const auto& [id, manifest] : c.manifests)
            put(vault + "/.obsidian/plugins/" + id + "/manifest.json", manifest);
        EXPECT_EQ(Opener::plugin(vault), c.expected);
    }
}

TEST(ObsidianHintTest, OfferedOnceUntilDismissed)
{
    QTemporaryDir dir;
    Preferences prefs(std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("s.json"))),
                      Preferences::System{});
    QList<QUrl> opened;
    ObsidianHint hint(prefs, [&](const QUrl& url) { opened << url; });
    hint.offer();
    EXPECT_TRUE(hint.showing());
    hint.dismiss(false);
    EXPECT_FALSE(hint.showing());
    EXPECT_TRUE(opened.isEmpty());
    hint.offer();
    EXPECT_FALSE(hint.showing()) << "never again after Not Now";
    // A second hint over the same preferences, with the same list of opened links. dismiss(true)
    // opens one link, whereas the earlier dismiss(false) opened none, hence a size of 1.
    ObsidianHint again(prefs, [&](const QUrl& url) { opened << url; });
    again.dismiss(true);
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace

namespace {

// Flattens a menu into its texts, with "-" for a separator, so that order and grouping can be
// compared in one step.
QStringList entries(const QMenu& menu)
{
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return made;
}

}  // namespace

// "Open With" for a folder lists the desktop's applications for folders, the default apart
// from the rest; choosing one starts its Exec line with the folder, as an argument list.
TEST_F(OpenerTest, OpenWithListsTheFolderAppsAndStartsTheChosenOne)
{
    const QString applications = tree.dataHome() + "/applications";
    tree.app(applications, "files.desktop", "Files", QString("\"%1/handler\" %U").arg(bin),
             "MimeType=inode/directory;\n");
    // Neither this command nor the next is ever started; the two entries are there to be listed.
    // Browse is written before Attic, yet the menu must sort them by name.
    tree.app(applications, "browse.desktop", "Browse", "browse %U", "MimeType=inode/directory;\n");
    tree.app(applications, "attic.desktop", "Attic", "attic %U", "MimeType=inode/directory;\n");
    put(tree.configHome() + "/mimeapps.list",
        "[Default Applications]\ninode/directory=files.desktop\n");
    make(system());
    installed->refresh();
    // The menu's entries are compared as soon as it is returned, so the list of apps has to be
    // read before it is asked for.
    settle([&] { return installed->latest() != nullptr; });

    QWidget owner;
    QMenu* folder = opener->openWithItem(QUrl::fromLocalFile(notes), &owner);
    EXPECT_EQ(folder->title(), "Open With");
    EXPECT_EQ(entries(*folder), (QStringList{"Files", "-", "Attic", "Browse"}));
    EXPECT_TRUE(folder->menuAction()->isEnabled());
    // The first action is the default, Files, whose Exec line runs the handler script.
    folder->actions().first()->trigger();
    settle([&] { return !contents(tree.path("handler.args")).isEmpty(); });
    const QString started = QString::fromUtf8(contents(tree.path("handler.args"))).trimmed();
    // The folder may arrive as a plain path or as a file URL, and both are accepted.
    EXPECT_TRUE(started == notes || started == QUrl::fromLocalFile(notes).toString())
        << started.toStdString();

    // No entry claims Markdown, so the menu has no actions, and its own item is disabled rather
    // than left out.
    QMenu* none = opener->openWithItem(QUrl::fromLocalFile(notes + "/plan.md"), &owner);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(none->menuAction()->isEnabled()) << "nothing opens it";
}
