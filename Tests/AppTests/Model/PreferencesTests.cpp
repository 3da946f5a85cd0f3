/*
 * Checks how preferences are read from a JSON settings file, written back and announced. Most
 * tests seed a file, build a store on it and look at the getters, or assign values, destroy the
 * store and read the file again. Old keys and odd values are mapped to current cases or fall back
 * to defaults, while an assignment is written and called back even when the value stays the same.
 * What depends on the system, such as the login item or the panel shortcut, comes in through hooks
 * that a test can replace.
 */
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"

#include "Clipboard/LinkCleaner.h"
#include "Ignore/IgnoreRules.h"
#include "Sites/HugoServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using Prefs = Preferences;

namespace {

// Holds the temporary folder and the number of the current settings file. The order within a test
// is seed, make, destroy the store, then read with stored.
class PreferencesTest : public ::testing::Test {
protected:
    // The number is part of the name: settings-0.json before any seed, settings-1.json after the
    // first.
    QString path() const { return m_dir.filePath(QString("settings-%1.json").arg(m_seeds)); }

    // Writes the settings file as this JSON object, as an earlier run would have left it. Each
    // seed gets a file of its own: QSettings keeps parsed files per path for the whole process
    // and may not notice a rewrite of the same size within the same second.
    void seed(const QJsonObject& values)
    {
        // Raised before the path is taken, so this write and later calls to make and stored all
        // use the new file.
        ++m_seeds;
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
    }

    // Hooks left out of the argument stay empty, so a test names only those it needs.
    std::unique_ptr<Prefs> make(Prefs::System system = {})
    {
        return std::make_unique<Prefs>(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path())),
                                       std::move(system));
    }

    // The settings file as written, after the store is gone.
    QJsonObject stored() const
    {
        QFile file(path());
        // A file that can't be opened gives an empty object, in which no key is found.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir m_dir;
    // Moves on with each seed and is never lowered. Stores made without a seed in between share a
    // file, which the read-back tests depend on.
    int m_seeds = 0;
};

}  // namespace

// The seed holds five keys that are no longer kept and one that the store doesn't know. The five
// must be gone from the file afterwards, and the unknown one must survive.
TEST_F(PreferencesTest, FreshStoreHasTheDefaultsAndDropsObsoleteKeys)
{
    seed({{"driftDays", 3},
          {"windowButtons", true},
          {"panel.filterBarAtLaunch", "x"},
          {"fewerAnimations", false},
          {"clipboard.markdownStyles", QJsonArray{}},
          {"kept.elsewhere", 1}});
    {
        // The hook answers true, and that is where the launch at login value checked below comes
        // from. The seed has no key for it.
        auto p = make({.loginItemEnabled = [] { return true; }});
        EXPECT_EQ(p->appearance(), Prefs::Appearance::system);
        EXPECT_EQ(p->dateStyle(), FriendlyDate::Style::ordinal);
        EXPECT_EQ(p->relativeWithin(), 30);
        EXPECT_EQ(p->staleDays(), 30);
        EXPECT_EQ(p->snoozeFor(), SnoozeLength::oneDay);
        EXPECT_EQ(p->globalIgnores(), IgnoreRules::defaultGlobal());
        EXPECT_TRUE(p->honourGitignore());
        EXPECT_TRUE(p->wellKnownOff().isEmpty());
        EXPECT_TRUE(p->previewCommands().isEmpty());
        EXPECT_TRUE(p->previewConfigsAsked().isEmpty());
        EXPECT_TRUE(p->draftNoteFields().isEmpty());
        EXPECT_TRUE(p->newPostLayouts().isEmpty());
        EXPECT_TRUE(p->postsForSites());
        EXPECT_EQ(p->previewOpening(), Prefs::PreviewOpening::background);
        EXPECT_TRUE(p->suggestProjects());
        EXPECT_TRUE(p->micrositesAreProjects());
        // No value here means that no shared command was chosen. It is not the same as an empty
        // string.
        EXPECT_EQ(p->sharedHugoPreview(), std::nullopt);
        EXPECT_EQ(p->notSites(), IndexSettings::defaultNotSites);
        EXPECT_TRUE(p->changelogProjects().isEmpty());
        EXPECT_TRUE(p->ownership().isEmpty());
        EXPECT_FALSE(p->quietMode());
        EXPECT_TRUE(p->menuBarDot());
        EXPECT_EQ(p->menuBarIcon(), Prefs::MenuBarIcon::monochrome);
        EXPECT_FALSE(p->iconCameBack());
        EXPECT_EQ(p->clearFinished(), ClearFinished::fiveMinutes);
        EXPECT_EQ(p->squashCopies(), ClearFinished::fiveMinutes);
        EXPECT_TRUE(p->hiddenTransforms().empty());
        EXPECT_TRUE(p->unindentByDefault());
        EXPECT_TRUE(p->keepImages());
        EXPECT_TRUE(p->imageFolders().isEmpty());
        EXPECT_FALSE(p->keepCopiesClosed());
        EXPECT_TRUE(p->latestCopyInToday());
        EXPECT_TRUE(p->draftInToday());
        EXPECT_EQ(p->unindentMode(), UnindentMode::flush);
        EXPECT_EQ(p->linkParameters(), LinkCleaner::defaults());
        EXPECT_EQ(p->newTasksFile(), "TODO.md");
        EXPECT_EQ(p->referencesFile(), "REFERENCE.md");
        EXPECT_EQ(p->referencesFolder(), std::nullopt);
        EXPECT_EQ(p->codeEditor(), std::nullopt);
        EXPECT_EQ(p->markdownEditor(), std::nullopt);
        EXPECT_TRUE(p->vaultMarkdownInObsidian());
        EXPECT_TRUE(p->projectEditors().isEmpty());
        EXPECT_TRUE(p->folderNames().isEmpty());
        EXPECT_TRUE(p->launchAtLogin());
        EXPECT_EQ(p->keepInFront(), KeepInFront::whenDocked);
        EXPECT_FALSE(p->reopenWhereLeft());
        EXPECT_TRUE(p->dockToEdges());
        EXPECT_TRUE(p->showInDock());
    }
    // The block above has destroyed the store, so the file now shows what creating and reading
    // alone left behind.
    const QJsonObject after = stored();
    for (const char* key : {"driftDays", "windowButtons", "panel.filterBarAtLaunch",
                            "fewerAnimations", "clipboard.markdownStyles"})
        EXPECT_FALSE(after.contains(key)) << key;
    EXPECT_TRUE(after.contains("kept.elsewhere"));
    EXPECT_EQ(after.size(), 1) << "creation writes nothing back";
}

// Each row is a file as it might be found, with the reading expected from it. Where an older key
// and its current key are both present, the current one decides.
TEST_F(PreferencesTest, OlderKeysAndValuesReadAsTheirCurrentCases)
{
    // The predicate sees only the finished store, so a row can check more than one preference at
    // once.
    struct Case {
        QJsonObject seeded;
        std::function<bool(const Prefs&)> holds;
        const char* what;
    };
    const Case cases[] = {
        {{{"keepPanelInFront", true}},
         [](const Prefs& p) { return p.keepInFront() == KeepInFront::always; },
         "keepPanelInFront true"},
        {{{"keepPanelInFront", false}},
         [](const Prefs& p) { return p.keepInFront() == KeepInFront::whenDocked; },
         "keepPanelInFront false"},
        {{{"keepInFront", "never"}, {"keepPanelInFront", true}},
         [](const Prefs& p) { return p.keepInFront() == KeepInFront::never; },
         "current key wins"},
        {{{"openPreviewInBrowser", false}},
         [](const Prefs& p) { return p.previewOpening() == Prefs::PreviewOpening::never; },
         "openPreviewInBrowser false"},
        {{{"previewOpening", "front"}, {"openPreviewInBrowser", false}},
         [](const Prefs& p) { return p.previewOpening() == Prefs::PreviewOpening::front; },
         "previewOpening front"},
        {{{"previewOpening", "sideways"}},
         [](const Prefs& p) { return p.previewOpening() == Prefs::PreviewOpening::background; },
         "previewOpening names no case"},
        {{{"clearFinished", "oneMinute"}, {"clipboard.squashCopies", "oneHour"}},
         [](const Prefs& p) {
             // Words without a case of their own go to a current one: "oneMinute" reads as five
             // minutes and "oneHour" as fifteen.
             return p.clearFinished() == ClearFinished::fiveMinutes &&
                    p.squashCopies() == ClearFinished::fifteenMinutes;
         },
         "older clear-finished words"},
        {{{"clearFinished", "endOfDay"}, {"clipboard.squashCopies", "NextDay"}},
         [](const Prefs& p) {
             // "endOfDay" reads as the next day. "NextDay" differs from the stored spelling
             // "nextDay" only in its capital, matches nothing, and so gives the default of five
             // minutes.
             return p.clearFinished() == ClearFinished::nextDay &&
                    p.squashCopies() == ClearFinished::fiveMinutes;
         },
         "endOfDay, and a wrong case"},
        {{{"previewCommand", "hugo server --port 1414 "}},
         [](const Prefs& p) { return p.sharedHugoPreview() == "hugo server --port 1414 "; },
         "a chosen shared command"},
        {{{"previewCommand", ""}},
         [](const Prefs& p) { return !p.sharedHugoPreview(); },
         "an empty shared command"},
        {{{"previewCommand", HugoServer::defaultCommand()}},
         [](const Prefs& p) { return !p.sharedHugoPreview(); },
         "the default command"},
        {{{"previewCommand", HugoServer::oldDefaults().first()}},
         [](const Prefs& p) { return !p.sharedHugoPreview(); },
         "an old default"},
        {{{"wellKnownOff", QJsonArray{"tests", "nonsense", "plan"}}},
         [](const Prefs& p) {
             // Compared as a set, so the order in the file doesn't matter. "nonsense" is dropped
             // without spoiling its two neighbours.
             return p.wellKnownOff() ==
                    QSet<WellKnownFile>{WellKnownFile::plan, WellKnownFile::tests};
         },
         "wellKnownOff drops names of no case"},
    };
    for (const Case& c : cases) {
        // Gives the row a file of its own, so nothing from the row before can leak in.
        seed(c.seeded);
        // The temporary store lives until the end of this full expression, long enough for the
        // predicate to use it.
        EXPECT_TRUE(c.holds(*make())) << c.what;
    }
}

// A value of the wrong JSON type counts as missing and gives the default. The string "7" leaves
// staleDays at 30 and so does 2.5, while -5 is a whole number and is taken as it stands.
TEST_F(PreferencesTest, ValuesReadOnlyInTheirOwnType)
{
    struct Case {
        QJsonObject seeded;
        std::function<bool(const Prefs&)> holds;
        const char* what;
    };
    // The relativeWithin rows show three outcomes: 0 and -3 mean no limit, 7 is not accepted and
    // gives 30, and the string "0" is of the wrong type and also gives 30.
    const Case cases[] = {
        {{{"honourGitignore", "false"}},
         [](const Prefs& p) { return p.honourGitignore(); },
         "honourGitignore as a string"},
        {{{"honourGitignore", false}},
         [](const Prefs& p) { return !p.honourGitignore(); },
         "honourGitignore false"},
        {{{"staleDays", "7"}},
         [](const Prefs& p) { return p.staleDays() == 30; },
         "staleDays as a string"},
        {{{"staleDays", -5}},
         [](const Prefs& p) { return p.staleDays() == -5; },
         "staleDays negative"},
        {{{"staleDays", 2.5}},
         [](const Prefs& p) { return p.staleDays() == 30; },
         "staleDays with a fraction"},
        {{{"relativeWithin", 7}},
         [](const Prefs& p) { return p.relativeWithin() == 30; },
         "relativeWithin 7"},
        {{{"relativeWithin", 0}},
         [](const Prefs& p) { return !p.relativeWithin(); },
         "relativeWithin 0"},
        {{{"relativeWithin", -3}},
         [](const Prefs& p) { return !p.relativeWithin(); },
         "relativeWithin -3"},
        {{{"relativeWithin", "0"}},
         [](const Prefs& p) { return p.relativeWithin() == 30; },
         "relativeWithin as a string"},
        {{{"quietMode", "true"}},
         [](const Prefs& p) { return !p.quietMode(); },
         "quietMode as a string"},
        {{{"projectEditors", QJsonObject{{"/a", "zed"}, {"/b", "notepad"}}}},
         [](const Prefs& p) {
             // An unknown editor name costs only its own entry. A value that isn't a string, as in
             // the next row, costs the whole map.
             return p.projectEditors() == Prefs::EditorsByProject{{"/a", Editor::zed}};
         },
         "projectEditors drops unknown editors"},
        {{{"projectEditors", QJsonObject{{"/a", "zed"}, {"/b", 3}}}},
         [](const Prefs& p) { return p.projectEditors().isEmpty(); },
         "projectEditors with a number"},
        {{{"previewCommands", "not json"}},
         [](const Prefs& p) { return p.previewCommands().isEmpty(); },
         "previewCommands not JSON"},
        {{{"globalIgnores", QJsonArray{"a", 1}}},
         [](const Prefs& p) { return p.globalIgnores() == IgnoreRules::defaultGlobal(); },
         "globalIgnores with a number"},
        {{{"codeEditor", "system"}, {"markdownEditor", "typora"}},
         [](const Prefs& p) {
             // The word "system" is a setting of its own, apart from the named editors.
             return p.codeEditor() == EditorSetting::system() &&
                    p.markdownEditor() == Editor::typora;
         },
         "editors"},
    };
    for (const Case& c : cases) {
        seed(c.seeded);
        EXPECT_TRUE(c.holds(*make())) << c.what;
    }
    seed({{"previewCommands", "not json"}});
    // The store is built and destroyed at once, so anything it wrote on its own account would show
    // in the file.
    make();
    EXPECT_EQ(stored().value("previewCommands").toString(), "not json")
        << "an unreadable key keeps its content until assigned";
}

// Checks both sides of a write: the JSON types in the file, then the values that a second store
// reads from it.
TEST_F(PreferencesTest, WritesKeepTheirTypesAndReadBack)
{
    const RootPath a{"r1", "site"};
    // The empty path is deliberate: a root with nothing below it must come through the file just
    // as "site" does.
    const RootPath b{"r2", ""};
    {
        auto p = make();
        p->setStaleDays(12);
        p->setHonourGitignore(false);
        // Given as tests then plan, and expected in the file as plan then tests, so the stored
        // order doesn't follow the call.
        p->setWellKnownOff({WellKnownFile::tests, WellKnownFile::plan});
        p->setOwnership({{a, true}, {b, false}});
        p->setChangelogProjects({a});
        p->setPreviewCommands({{a, "hugo server"}});
        p->setFolderNames({{"r1", "Notes"}});
        p->setCodeEditor(EditorSetting::editor(Editor::zed));
        // No limit is stored as the number 0, which reads back as no value.
        p->setRelativeWithin(std::nullopt);
        p->setSnoozeFor(SnoozeLength::oneWeek);
        p->setClearFinished(ClearFinished::nextDay);
    }
    const QJsonObject file = stored();
    EXPECT_EQ(file.value("staleDays"), QJsonValue(12));
    EXPECT_EQ(file.value("honourGitignore"), QJsonValue(false));
    EXPECT_EQ(file.value("wellKnownOff"), QJsonValue(QJsonArray{"plan", "tests"}));
    EXPECT_EQ(file.value("relativeWithin"), QJsonValue(0));
    EXPECT_EQ(file.value("codeEditor"), QJsonValue("zed"));
    EXPECT_EQ(file.value("snoozeFor"), QJsonValue("oneWeek"));
    EXPECT_EQ(file.value("clearFinished"), QJsonValue("nextDay"));

    // No seed lies between the two stores, so this one opens the file that the first has just
    // left.
    auto p = make();
    EXPECT_EQ(p->staleDays(), 12);
    EXPECT_FALSE(p->honourGitignore());
    EXPECT_EQ(p->ownership(), (Prefs::RootPathFlags{{a, true}, {b, false}}));
    EXPECT_EQ(p->changelogProjects(), QSet<RootPath>{a});
    EXPECT_EQ(p->previewCommands(), (Prefs::RootPathStrings{{a, "hugo server"}}));
    EXPECT_EQ(p->folderNames(), (Prefs::StringsByString{{"r1", "Notes"}}));
    EXPECT_EQ(p->relativeWithin(), std::nullopt);
    EXPECT_EQ(p->snoozeFor(), SnoozeLength::oneWeek);
    EXPECT_EQ(p->clearFinished(), ClearFinished::nextDay);

    // Assigning no value removes the key from the file. The store is destroyed first so that the
    // removal can be seen there.
    p->setCodeEditor(std::nullopt);
    p.reset();
    EXPECT_FALSE(stored().contains("codeEditor"));
    EXPECT_EQ(make()->codeEditor(), std::nullopt);
}

// Separates two signals. The index settings callback follows each assignment of an index key, even
// of the same value, while the property's own signal needs a real change.
TEST_F(PreferencesTest, IndexKeysFireTheIndexSettingsCallbackAfterTheWrite)
{
    auto p = make();
    // Keeps a copy of the settings from each call, so that what a callback carried can be checked
    // after the assignment.
    std::vector<IndexSettings> fired;
    QObject::connect(p.get(), &Prefs::indexSettingsChange,
                     [&](const IndexSettings& settings) { fired.push_back(settings); });
    int notified = 0;
    QObject::connect(p.get(), &Prefs::ownershipChanged, [&] { ++notified; });

    const Prefs::RootPathFlags ownership{{RootPath{"r", "p"}, false}};
    p->setOwnership(ownership);
    // Stops the test if nothing fired, since the next line reads the first entry.
    ASSERT_EQ(fired.size(), 1u);
    // The callback already carries the new ownership, so a listener can use its argument without
    // asking the store again.
    EXPECT_EQ(fired[0].ownership, ownership);
    EXPECT_EQ(notified, 1);

    // Neither of these two is an index key, so the count stays at 1.
    p->setPostsForSites(false);
    p->setPreviewCommands({});
    EXPECT_EQ(fired.size(), 1u) << "other keys fire nothing";

    p->setOwnership(ownership);  // the same value: written and announced, not notified
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(notified, 1);

    // This is the third call, and its settings carry the new name at index 2.
    p->setReferencesFile("notes/REFS.md");
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[2].referenceFile, "notes/REFS.md");
}

// The file already holds true and true is assigned again: the docking callback still comes once,
// and the changed signal stays silent.
TEST_F(PreferencesTest, SameValueStillWritesAndCallsBack)
{
    seed({{"dockToEdges", true}});
    auto p = make();
    int docking = 0, notified = 0;
    QObject::connect(p.get(), &Prefs::dockingChange, [&] { ++docking; });
    QObject::connect(p.get(), &Prefs::dockToEdgesChanged, [&] { ++notified; });
    p->setDockToEdges(true);
    EXPECT_EQ(docking, 1);
    EXPECT_EQ(notified, 0);
}

// Hiding the icon must not leave the user without a way in. With no panel shortcut, turning off
// the Dock icon as well brings the menu bar icon back in the look it had before it was hidden.
TEST_F(PreferencesTest, HiddenMenuBarIconComesBackAsItWas)
{
    // The hook reports that no shortcut is set, which leaves only the menu bar and the Dock as
    // ways in.
    auto p = make({.panelShortcutSet = [] { return false; }});
    std::vector<Prefs::MenuBarIcon> looks;
    QObject::connect(p.get(), &Prefs::menuBarIconChange,
                     [&](Prefs::MenuBarIcon icon) { looks.push_back(icon); });
    std::vector<bool> dock;
    QObject::connect(p.get(), &Prefs::showInDockChange, [&](bool on) { dock.push_back(on); });

    p->setMenuBarIcon(Prefs::MenuBarIcon::colour);
    // The look held until now, colour, is the one to remember for a later return.
    p->setMenuBarIcon(Prefs::MenuBarIcon::hidden);
    p->setMenuBarIcon(Prefs::MenuBarIcon::hidden);  // again: the remembered look stays
    EXPECT_EQ(p->menuBarIcon(), Prefs::MenuBarIcon::hidden);

    p->setShowInDock(false);  // no other way in now
    EXPECT_EQ(dock, std::vector<bool>{false});
    // Colour and not monochrome: the second assignment of hidden did not overwrite the remembered
    // look with hidden itself.
    EXPECT_EQ(p->menuBarIcon(), Prefs::MenuBarIcon::colour);
    EXPECT_TRUE(p->iconCameBack());
    // Choosing a look by hand clears the mark that the icon came back by itself.
    p->setMenuBarIcon(Prefs::MenuBarIcon::monochrome);
    EXPECT_FALSE(p->iconCameBack());
    using I = Prefs::MenuBarIcon;
    // Five calls for four assignments to the icon: the repeated hidden is announced too, and the
    // second colour comes from turning off the Dock icon.
    EXPECT_EQ(looks, (std::vector<I>{I::colour, I::hidden, I::hidden, I::colour, I::monochrome}));
}

// Here the file already says that both ways in are off, and nothing was remembered, so the look
// falls back to monochrome.
TEST_F(PreferencesTest, IconCheckWithoutARememberedLookRestoresMonochrome)
{
    seed({{"menuBarIcon", "hidden"}, {"showInDock", false}});
    auto p = make();
    // The check is called explicitly because no preference is assigned here that could set it off.
    p->checkMenuBarIcon();
    EXPECT_EQ(p->menuBarIcon(), Prefs::MenuBarIcon::monochrome);
    EXPECT_TRUE(p->iconCameBack());
    p.reset();

    // The same content goes into a new file, since the first store has changed its own.
    seed({{"menuBarIcon", "hidden"}, {"showInDock", false}});
    auto withShortcut = make({.panelShortcutSet = [] { return true; }});
    // With a panel shortcut there is still a way in, so the hidden icon is left alone.
    withShortcut->checkMenuBarIcon();
    EXPECT_EQ(withShortcut->menuBarIcon(), Prefs::MenuBarIcon::hidden);
}

// Blanks around the name are trimmed first. The rest is refused, and the fallback returned, if it
// is empty, starts or ends with a slash, has an empty, "." or ".." part, or holds a control
// character. Dots inside a part are fine: "a..b/x.md" and "..." are kept.
TEST(PreferencesNames, SanitisedNames)
{
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {" \tnotes/inbox/TODO.md\t ", "notes/inbox/TODO.md"},
        {"/etc/TODO.md", "TODO.md"},
        {"a//TODO.md", "TODO.md"},
        {"notes/", "TODO.md"},
        {"./TODO.md", "TODO.md"},
        {"notes/../TODO.md", "TODO.md"},
        {"...", "..."},
        {"a..b/x.md", "a..b/x.md"},
        {"", "TODO.md"},
        {"   ", "TODO.md"},
        // A name typed with a line break at its end is trimmed of it.
        {"TASKS.md\n", "TASKS.md"},
        {"TASKS.md\r\n", "TASKS.md"},
        // A control character inside a name is refused.
        {"TA\aSKS.md", "TODO.md"},
        {"TA\nSKS.md", "TODO.md"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prefs::sanitisedName(QString::fromUtf8(c.typed), "TODO.md"), c.expected)
            << c.typed;
}

// The name is cleaned on its way into the index settings. An empty name and one with a ".." part
// both give REFERENCE.md there.
TEST_F(PreferencesTest, ReferenceNameReachesTheIndexSettings)
{
    auto p = make();
    p->setReferencesFile("notes/REFS.md");
    EXPECT_EQ(p->indexSettings().referenceFile, "notes/REFS.md");
    p->setReferencesFile("");
    EXPECT_EQ(p->indexSettings().referenceFile, "REFERENCE.md");
    p->setReferencesFile("a/../b.md");
    EXPECT_EQ(p->indexSettings().referenceFile, "REFERENCE.md");
    p->setNewTasksFile(" x/TODO.md ");
    // This getter returns the cleaned name, without the blanks that were assigned.
    EXPECT_EQ(p->newTasksName(), "x/TODO.md");
}

// Adopting hands the shared command to each listed site that has none of its own, then forgets it.
// Site a keeps "own", and b gets "hugo server -p 9".
TEST_F(PreferencesTest, SharedPreviewGoesToSitesWithoutTheirOwn)
{
    const RootPath a{"r", "a"}, b{"r", "b"};
    seed({{"previewCommand", "hugo server -p 9"}});
    auto p = make();
    p->setPreviewCommands({{a, "own"}});
    p->adoptSharedPreview({a, b});
    EXPECT_EQ(p->previewCommands(), (Prefs::RootPathStrings{{a, "own"}, {b, "hugo server -p 9"}}));
    EXPECT_EQ(p->sharedHugoPreview(), std::nullopt);
    // The store is destroyed before the file is read, to show that the shared key is removed there
    // as well.
    p.reset();
    EXPECT_FALSE(stored().contains("previewCommand"));

    // The second store opens the same file, now without a shared command, so adopting for another
    // site must add no entry.
    auto none = make();
    const auto before = none->previewCommands();
    none->adoptSharedPreview({RootPath{"r", "c"}});
    EXPECT_EQ(none->previewCommands(), before);
}

// The getter reports what the system says and not what was asked for, so a refused request leaves
// it false.
TEST_F(PreferencesTest, LaunchAtLoginFollowsTheSystemAndLogsRefusals)
{
    bool enabled = false;
    QStringList logged;
    // The hooks capture the locals above by reference, so those must outlive the store. They are
    // declared before it and are destroyed after it.
    auto p = make({.loginItemEnabled = [&] { return enabled; },
                   .setLoginItem = [&](bool) -> std::expected<void, QString> {
                       return std::unexpected(QString("Operation not permitted"));
                   },
                   .log = [&](const QString& line) { logged.append(line); }});
    p->setLaunchAtLogin(true);
    EXPECT_FALSE(p->launchAtLogin());
    // One refusal gives one line: the system's message behind a fixed prefix.
    EXPECT_EQ(logged, QStringList{"Launch at login: Operation not permitted"});
}
