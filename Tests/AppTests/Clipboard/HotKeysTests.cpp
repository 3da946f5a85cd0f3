/*
 * Checks global shortcuts from the key press to the stored JSON. HotKeys runs over fake grabs,
 * which a test can refuse or press, and over a settings file in a temporary folder. launch()
 * builds a new instance on that file and stored() reads it back, so a test can compare what is
 * held in memory with what a restart would find. The last tests join it to Preferences and
 * ShellHotKeys, where a changed or pressed shortcut has effects outside the class.
 */
#include "Clipboard/HotKeys.h"

#include "Clipboard/FakeHotKeyGrabs.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Shell/ShellHotKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// The modifier mask in X11's terms, as the fake grabs compare it; a Shortcut keeps its modifiers
// in bits of its own.
constexpr std::uint32_t ctrlAlt = HotKeyGrabs::control | HotKeyGrabs::mod1;

// Pass a lower-case letter: its character code is also its keysym, which is what a grab is made
// with.
Shortcut ctrlAltKey(char key)
{
    return {std::uint32_t(key), Shortcut::control | Shortcut::option, QString(QChar(key))};
}

class HotKeysTest : public ::testing::Test {
protected:
    // Each call opens a new object on the same file. QSettings objects in one process share what
    // they hold for a file, so a change made through one shows in the next without a sync.
    std::unique_ptr<QSettings> settings() const
    {
        return std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath(u"s.json"_s)));
    }
    // A fresh instance over the stored values, as at a launch.
    std::unique_ptr<HotKeys> launch()
    {
        // This destroys the settings object that an earlier HotKeys was given by raw pointer, so
        // that instance has to be gone before launch() is called again.
        m_defaults = settings();
        auto keys = std::make_unique<HotKeys>(m_defaults.get(), &grabs);
        keys->start();
        return keys;
    }
    QJsonObject stored() const
    {
        // A missing value or unreadable JSON becomes an empty object, which is also what a test
        // sees when no shortcut is left.
        return QJsonDocument::fromJson(settings()->value(HotKeys::storedKey).toByteArray())
            .object();
    }

    QTemporaryDir dir;
    support::FakeHotKeyGrabs grabs;
    std::unique_ptr<QSettings> m_defaults;
};

}  // namespace

TEST(Shortcut, MadeFromPressesAndShown)
{
    using M = Qt::KeyboardModifier;
    // A case without a display text is a press that makes no shortcut: Shift alone or no modifier
    // isn't enough. Function keys count up from 0xffbe for F1, so adding 4 gives F5.
    const struct {
        std::uint32_t keysym;
        Qt::KeyboardModifiers modifiers;
        std::optional<QString> display;
    } cases[] = {
        {'m', M::ShiftModifier, std::nullopt},
        {'m', M::NoModifier, std::nullopt},
        {0x1008ff12, M::MetaModifier, u"Super+?"_s},  // a media key types nothing
        {'m', M::ControlModifier | M::AltModifier | M::MetaModifier, u"Ctrl+Alt+Super+M"_s},
        {0x20, M::ControlModifier | M::AltModifier | M::MetaModifier, u"Ctrl+Alt+Super+Space"_s},
        {'j', M::ControlModifier | M::ShiftModifier, u"Ctrl+Shift+J"_s},
        {0xffbe + 4, M::AltModifier, u"Alt+F5"_s},
    };
    for (const auto& c : cases) {
        const auto made = Shortcut::made(c.keysym, c.modifiers);
        EXPECT_EQ(made ? std::optional(made->display()) : std::nullopt, c.display) << c.keysym;
    }
    EXPECT_EQ(Shortcut::controlOptionSpace().display(), u"Ctrl+Alt+Space"_s);
    EXPECT_EQ(Shortcut::controlOptionSpace().modifiers, 0x1800U);
    // The two forms differ: 0x1800 is what the shortcut keeps, and x11Modifiers() translates it
    // into the mask a grab takes.
    EXPECT_EQ(Shortcut::controlOptionSpace().x11Modifiers(), ctrlAlt);
    // A key event is read without Shift: Ctrl+Shift+M stores the m key.
    const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier,
                            u"M"_s);
    EXPECT_EQ(Shortcut::made(shifted)->keyCode, std::uint32_t('m'));
    const QKeyEvent modifierOnly(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Control is held here, but a modifier pressed on its own has no key to go with it.
    EXPECT_FALSE(Shortcut::made(modifierOnly));
}

TEST(Shortcut, JsonNeedsAllThreeMembers)
{
    const Shortcut shortcut = ctrlAltKey('m');
    EXPECT_EQ(Shortcut::fromJson(shortcut.toJson()), shortcut);
    // Each round removes one member from a complete object, so a refusal can only come from that
    // member.
    for (const char* member : {"keyCode", "modifiers", "key"}) {
        QJsonObject missing = shortcut.toJson();
        missing.remove(QLatin1String(member));
        EXPECT_FALSE(Shortcut::fromJson(missing)) << member;
    }
    // All three names are present here, but keyCode is text and not a number.
    EXPECT_FALSE(Shortcut::fromJson(QJsonObject{{"keyCode", "m"}, {"modifiers", 0}, {"key", "m"}}));
}

TEST_F(HotKeysTest, GivingOneActionAnothersShortcutMovesIt)
{
    const auto plain = HotKeyAction::clipboard(ClipTransform::plain);
    const auto markdown = HotKeyAction::clipboard(ClipTransform::markdown);
    {
        // Lives in a block of its own, so it is gone before launch() replaces the settings.
        auto keys = launch();
        ASSERT_TRUE(keys->set(ctrlAltKey('m'), plain));
        // One combination belongs to one action at most, so setting it here takes it from the
        // plain action, grab included.
        ASSERT_TRUE(keys->set(ctrlAltKey('m'), markdown));
        EXPECT_FALSE(keys->shortcut(plain));
        EXPECT_FALSE(keys->grabbed(plain));
        EXPECT_EQ(keys->shortcut(markdown), ctrlAltKey('m'));
    }
    auto relaunched = launch();
    EXPECT_FALSE(relaunched->shortcut(plain));
    EXPECT_EQ(relaunched->shortcut(markdown), ctrlAltKey('m'));
    EXPECT_TRUE(relaunched->grabbed(markdown));
    // The action that lost its shortcut has no entry at all, rather than an empty one.
    EXPECT_EQ(stored().keys(), QStringList{u"markdown"_s});
}

TEST_F(HotKeysTest, AnUnknownStoredNameIsDroppedAtTheNextChange)
{
    // Written before the launch, as if another build had left a name that is no action here.
    settings()->setValue(HotKeys::storedKey,
                         QJsonDocument(QJsonObject{{"gone", ctrlAltKey('g').toJson()},
                                                   {"quietMode", ctrlAltKey('q').toJson()}})
                             .toJson());
    auto keys = launch();
    EXPECT_EQ(keys->shortcuts().size(), 1U);
    EXPECT_EQ(stored().keys(), (QStringList{u"gone"_s, u"quietMode"_s}));  // not rewritten yet
    // A change writes the whole object anew from the known actions: "gone" drops out, while
    // quietMode stays although it wasn't touched.
    keys->set(ctrlAltKey('p'), HotKeyAction::panel());
    EXPECT_EQ(stored().keys(), (QStringList{u"panel"_s, u"quietMode"_s}));
}

TEST_F(HotKeysTest, AFailedGrabKeepsTheEarlierShortcutAndItsStoredData)
{
    auto keys = launch();
    const auto action = HotKeyAction::clipboard(ClipTransform::slack);
    ASSERT_TRUE(keys->set(ctrlAltKey('s'), action));
    // From here on Ctrl+Alt+J belongs to another client, so grabbing it fails.
    grabs.taken.insert({'j', ctrlAlt});
    // The refused combination is never stored, not even for a moment.
    QSignalSpy saves(keys.get(), &HotKeys::shortcutsChanged);
    EXPECT_FALSE(keys->set(ctrlAltKey('j'), action));
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(keys->shortcut(action), ctrlAltKey('s'));
    // The fake forgets an id's old combination before it refuses a new one, so the earlier
    // shortcut has to be held again after the failure for this press to arrive.
    EXPECT_TRUE(grabs.press('s', ctrlAlt));
    EXPECT_EQ(Shortcut::fromJson(stored().value(u"slack"_s)), ctrlAltKey('s'));
    // Clearing always works, and the combination no longer reaches the app.
    EXPECT_TRUE(keys->set(std::nullopt, action));
    EXPECT_FALSE(grabs.press('s', ctrlAlt));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(HotKeysTest, PressesRunTheirActions)
{
    auto keys = launch();
    int toggles = 0;
    std::vector<ClipTransform> transformed;
    bool quiet = false;
    keys->togglePanel = [&] { ++toggles; };
    keys->transformClipboard = [&](ClipTransform t) { transformed.push_back(t); };
    keys->flipQuietMode = [&] { quiet = !quiet; };
    keys->set(Shortcut::controlOptionSpace(), HotKeyAction::panel());
    keys->set(ctrlAltKey('q'), HotKeyAction::quietMode());
    keys->set(ctrlAltKey('m'), HotKeyAction::clipboard(ClipTransform::markdown));
    grabs.press(0x20, ctrlAlt);
    grabs.press('m', ctrlAlt);
    // Two presses flip the flag to true and back, so a press that was lost would leave it true.
    grabs.press('q', ctrlAlt);
    grabs.press('q', ctrlAlt);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(transformed, std::vector{ClipTransform::markdown});
    EXPECT_FALSE(quiet);  // pressed twice: as before
    // An id outside the list does nothing.
    emit grabs.pressed(int(HotKeyAction::all().size()));
    EXPECT_EQ(toggles, 1);
}

TEST_F(HotKeysTest, ClearingThePanelShortcutBringsTheTrayIconBack)
{
    // The preferences get a file of their own, apart from the s.json that holds the shortcuts.
    const QString path = dir.filePath(u"p.json"_s);
    {
        // The block ends before Preferences opens the file, so the seeded values are there to be
        // read.
        QSettings seeded(path, JsonSettingsFormat::format());
        seeded.setValue(u"menuBarIcon"_s, u"hidden"_s);
        seeded.setValue(u"showInDock"_s, false);
    }
    auto keys = launch();
    HotKeys* hotKeys = keys.get();
    Preferences prefs(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)),
                      {.panelShortcutSet = [hotKeys] {
                          // Preferences asks at the moment of the check, so it sees the shortcut
                          // as it is then.
                          return hotKeys->shortcut(HotKeyAction::panel()).has_value();
                      }});
    keys->checkMenuBarIcon = [&prefs] { prefs.checkMenuBarIcon(); };
    // The panel shortcut has to exist before the icon is hidden; the assertion after it confirms
    // that hiding was accepted.
    keys->set(Shortcut::controlOptionSpace(), HotKeyAction::panel());
    prefs.setMenuBarIcon(Preferences::MenuBarIcon::hidden);
    ASSERT_EQ(prefs.menuBarIcon(), Preferences::MenuBarIcon::hidden);
    // Clearing the shortcut runs checkMenuBarIcon, which finds the icon hidden with no panel
    // shortcut left and shows it again.
    keys->set(std::nullopt, HotKeyAction::panel());
    EXPECT_NE(prefs.menuBarIcon(), Preferences::MenuBarIcon::hidden);
}

TEST(HotKeys, WithoutGrabsNothingIsSetButClearing)
{
    // With neither settings nor grabs the object still has to answer each call.
    HotKeys keys(nullptr, nullptr);
    keys.start();
    EXPECT_FALSE(keys.available());
    EXPECT_FALSE(keys.set(ctrlAltKey('m'), HotKeyAction::panel()));
    EXPECT_FALSE(keys.shortcut(HotKeyAction::panel()));
    // Clearing needs no grab, so it succeeds even where setting can't.
    EXPECT_TRUE(keys.set(std::nullopt, HotKeyAction::panel()));
}

TEST_F(HotKeysTest, TheShellsQuietShortcutFlipsQuietModeAndTwiceLeavesItAsItWas)
{
    const QString path = dir.filePath(u"app.json"_s);
    Preferences prefs(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)), {});
    // Given a platform name that isn't X11's, the shell ends up without grabs, which the last
    // check relies on.
    ShellHotKeys shell(path, prefs, u"offscreen"_s);
    shell.start([] {});
    // start() makes the shell's instance the shared one, so code that asks for shared() reaches
    // the same shortcuts.
    EXPECT_EQ(&HotKeys::shared(), &shell.hotKeys());
    std::vector<bool> changes;
    QObject::connect(&prefs, &Preferences::quietModeChange,
                     [&](bool on) { changes.push_back(on); });
    // Run directly, since without grabs no key press could start it.
    shell.hotKeys().run(HotKeyAction::quietMode());
    EXPECT_TRUE(prefs.quietMode());
    shell.hotKeys().run(HotKeyAction::quietMode());
    EXPECT_FALSE(prefs.quietMode());
    // Each flip is announced once, so going on and off again gives two entries.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Off X11 nothing can be grabbed, and the pane says so.
    EXPECT_FALSE(shell.hotKeys().available());
}
