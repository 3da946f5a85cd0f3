/*
 * Drives the general and appearance settings panes as shown widgets, with clicks and key presses,
 * and checks that the result reaches Preferences, Updates or HotKeys and that the pane then
 * redraws to match. The fixture builds a Preferences on a JSON file in a temporary directory, with
 * its system hooks answered by plain fields that a test can flip, and an Updates around an updater
 * that only counts. A test sets the preferences it starts from, hands a new pane to show(), then
 * finds controls by object name and works them.
 */
#include "../Clipboard/FakeHotKeyGrabs.h"
#include "Clipboard/HotKeys.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsSwitch.h"
#include "Shell/Updater.h"
#include "Shell/Updates.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// Contacts nothing: checkNow() only counts its calls, and the fields are public so that a test can
// compare them with what Updates reports.
class CountingUpdater final : public Updater {
public:
    void start() override {}
    bool automaticallyChecks() const override { return automatic; }
    void setAutomaticallyChecks(bool on) override { automatic = on; }
    void checkNow() override { ++checks; }
    QString note() const override { return u"Through the package manager."_s; }
    bool automatic = true;
    int checks = 0;
};

class GeneralPanesTest : public ::testing::Test {
protected:
    // The hooks capture this and read the fields when called, so a test can set refuseLogin after
    // Preferences has been built. They are filled in before system is passed to its constructor.
    GeneralPanesTest()
    {
        system.loginItemEnabled = [this] { return loginItem; };
        system.setLoginItem = [this](bool on) -> std::expected<void, QString> {
            if (refuseLogin) return std::unexpected(u"not allowed"_s);
            loginItem = on;
            return {};
        };
        system.panelShortcutSet = [this] { return shortcut; };
        system.log = [this](const QString& line) { logged << line; };
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath(u"s.json"_s))),
            system);
        auto made = std::make_unique<CountingUpdater>();
        // The raw pointer is taken before the move, after which made is empty. Updates owns the
        // object, so updater is valid only as long as updates is.
        updater = made.get();
        updates = std::make_unique<Updates>(std::move(made));
    }

    template <class T>
    T* show(T* pane)
    {
        window.reset(pane);
        pane->resize(700, 1400);
        pane->show();
        // An ASSERT would not compile in a function that returns a value, so a failed wait is
        // recorded and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane));
        return pane;
    }

    static SettingsSwitch* toggle(QWidget& pane, const QString& label)
    {
        return pane.findChild<SettingsSwitch*>(label);
    }

    // Picks a combo box's entry with the arrow keys, as a person would: each step picks the
    // entry it lands on.
    static void pick(QComboBox& box, const QString& text)
    {
        box.setFocus();
        const int wanted = box.findText(text);
        ASSERT_GE(wanted, 0) << text.toStdString();
        // The index is looked up again at each step because a pick can rebuild the list. Going
        // from 45 to 60 days starts at row 2 and aims for row 3, but once 45 is dropped 60 sits in
        // row 2, so a stored index would overshoot. The guard ends the loop after 20 keys if the
        // entry is not reached.
        for (int guard = 0; box.currentIndex() != box.findText(text) && guard < 20; ++guard)
            QTest::keyClick(&box,
                            box.currentIndex() < box.findText(text) ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(box.currentText(), text);
    }

    static QStringList items(const QComboBox& box)
    {
        QStringList texts;
        // Rows without text are left out, so a position in this list need not be the row number in
        // the box.
        for (int i = 0; i < box.count(); ++i)
            if (!box.itemText(i).isEmpty()) texts << box.itemText(i);
        return texts;
    }

    // Members are destroyed in reverse order: window goes first, while the preferences and updates
    // its pane was given still exist, and dir goes last, after the Preferences that uses a file in
    // it. New members must keep to this order.
    QTemporaryDir dir;
    Preferences::System system;
    bool loginItem = false;
    bool refuseLogin = false;
    bool shortcut = false;
    QStringList logged;
    std::unique_ptr<Preferences> preferences;
    CountingUpdater* updater = nullptr;
    std::unique_ptr<Updates> updates;
    std::unique_ptr<QWidget> window;
};

TEST_F(GeneralPanesTest, GeneralSwitchesFollowAndSetTheirSettings)
{
    auto* pane = show(new GeneralSettings(*updates, *preferences));
    SettingsSwitch* launch = toggle(*pane, u"Launch at login"_s);
    ASSERT_NE(launch, nullptr);
    QTest::mouseClick(launch, Qt::LeftButton);
    EXPECT_TRUE(loginItem);
    EXPECT_TRUE(launch->isChecked());
    // A refused change springs back and leaves one line in the log.
    refuseLogin = true;
    QTest::mouseClick(launch, Qt::LeftButton);
    EXPECT_TRUE(launch->isChecked());
    EXPECT_EQ(logged, QStringList{u"Launch at login: not allowed"_s});

    for (const QString& label :
         {u"Dock to screen edges"_s, u"Reopen where you left it"_s, u"Draft in progress"_s,
          u"Latest copy"_s, u"Suggest folders that look like projects"_s})
        ASSERT_NE(toggle(*pane, label), nullptr) << label.toStdString();
    QTest::mouseClick(toggle(*pane, u"Latest copy"_s), Qt::LeftButton);
    EXPECT_FALSE(preferences->latestCopyInToday());
    // The quiet hot key flips the setting elsewhere; the pane shows it at once.
    SettingsSwitch* quiet = toggle(*pane, u"Quiet"_s);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(quiet->labelHidden());
    preferences->setQuietMode(true);
    EXPECT_TRUE(quiet->isChecked());

    auto* front = pane->findChild<SettingsRow*>(u"Keep panel in front"_s)->findChild<QComboBox*>();
    EXPECT_EQ(items(*front), (QStringList{u"Never"_s, u"When docked"_s, u"Always"_s}));
    pick(*front, u"Always"_s);
    EXPECT_EQ(preferences->keepInFront(), KeepInFront::always);
}

TEST_F(GeneralPanesTest, ThePanelAndQuietRowsRecordTheirShortcuts)
{
    support::FakeHotKeyGrabs grabs;
    HotKeys keys(nullptr, &grabs);
    keys.start();
    HotKeys::setShared(&keys);
    auto* pane = show(new GeneralSettings(*updates, *preferences));
    auto* panelRow = pane->findChild<SettingsRow*>(u"Show or hide the panel"_s);
    auto* quietRow = pane->findChild<SettingsRow*>(u"Quiet"_s);
    ASSERT_TRUE(panelRow && quietRow);
    auto* panelKey = panelRow->findChild<ShortcutRecorder*>();
    auto* quietKey = quietRow->findChild<ShortcutRecorder*>();
    ASSERT_TRUE(panelKey && quietKey);
    // The quiet row's recorder comes before its switch.
    EXPECT_LT(quietKey->x(), toggle(*pane, u"Quiet"_s)->x());
    const struct {
        ShortcutRecorder* recorder;
        HotKeyAction action;
        Qt::Key key;
        QString shown;
    } cases[] = {
        {panelKey, HotKeyAction::panel(), Qt::Key_Space, u"Ctrl+Alt+Space"_s},
        {quietKey, HotKeyAction::quietMode(), Qt::Key_Q, u"Ctrl+Alt+Q"_s},
    };
    for (const auto& c : cases) {
        // The click starts recording, and the chord sent to the same button is then taken as the
        // new shortcut.
        QTest::mouseClick(c.recorder->recordButton(), Qt::LeftButton);
        QTest::keyClick(c.recorder->recordButton(), c.key, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(c.recorder->recordButton()->text(), c.shown);
        ASSERT_TRUE(keys.shortcut(c.action));
        EXPECT_EQ(keys.shortcut(c.action)->display(), c.shown);
    }
    // The pane must go before keys, a local of this test, is destroyed; left to the fixture,
    // window would outlive it. The shared pointer is cleared for the same reason.
    window.reset();
    HotKeys::setShared(nullptr);
}

TEST_F(GeneralPanesTest, StaleAfterOffersTheCurrentValue)
{
    preferences->setStaleDays(45);
    auto* pane = show(new GeneralSettings(*updates, *preferences));
    auto* days = pane->findChild<QComboBox*>(u"staleDays"_s);
    // The four standard choices plus 45, the value in use.
    EXPECT_EQ(items(*days).size(), 5);
    EXPECT_EQ(days->currentText(), u"45 days without activity"_s);
    pick(*days, u"60 days without activity"_s);
    EXPECT_EQ(preferences->staleDays(), 60);
    // 45 was there only as the current value, so its row goes once 60 is picked.
    EXPECT_EQ(items(*days),
              (QStringList{u"14 days without activity"_s, u"30 days without activity"_s,
                           u"60 days without activity"_s, u"90 days without activity"_s}));
}

TEST_F(GeneralPanesTest, UpdatesCloseThePane)
{
    auto* pane = show(new GeneralSettings(*updates, *preferences));
    auto* check = pane->findChild<QPushButton*>(u"checkNow"_s);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(updater->checks, 0);  // not started: no one to ask
    updates->start();
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(updater->checks, 1);
    SettingsSwitch* automatic = toggle(*pane, u"Check for updates automatically"_s);
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(updates->automaticallyChecks());
    EXPECT_FALSE(updater->automatic);
    EXPECT_TRUE(
        pane->findChild<SettingsRow*>(u"version"_s)->label()->text().startsWith(u"Version "_s));
}

TEST_F(GeneralPanesTest, HiddenIconComesBackWhenTheLastWayInGoes)
{
    auto* pane = show(new AppearanceSettings(*preferences));
    auto* icons = pane->findChild<QComboBox*>(u"menuBarIcon"_s);
    auto* caption = pane->findChild<QLabel*>(u"menuBarIconCaption"_s);
    // The shortcut field is false here, so Show in Dock alone is what makes Hidden available.
    EXPECT_EQ(items(*icons), (QStringList{u"Monochrome"_s, u"Colour"_s, u"Hidden"_s}));
    EXPECT_TRUE(caption->text().contains(u"Hidden leaves the"_s));
    pick(*icons, u"Colour"_s);
    pick(*icons, u"Hidden"_s);
    EXPECT_EQ(preferences->menuBarIcon(), Preferences::MenuBarIcon::hidden);
    QTest::mouseClick(toggle(*pane, u"Show in Dock and app switcher"_s), Qt::LeftButton);
    EXPECT_FALSE(preferences->showInDock());
    EXPECT_EQ(icons->currentText(), u"Colour"_s);
    EXPECT_EQ(items(*icons), (QStringList{u"Monochrome"_s, u"Colour"_s}));
    EXPECT_EQ(caption->text(),
              u"It's back in the menu bar: Hidden needs Show in Dock and app "
              u"switcher, or a keyboard shortcut."_s);
    // Choosing an icon by hand ends the notice, and the caption goes back to the general text for
    // when Hidden is not offered.
    pick(*icons, u"Monochrome"_s);
    EXPECT_EQ(caption->text(),
              u"Colour draws the ␣ in Sage. Hidden is offered with Show in Dock "
              u"and app switcher, or a keyboard shortcut."_s);
}

TEST_F(GeneralPanesTest, ARelativeDateFormatStoresThirtyDays)
{
    preferences->setRelativeWithin(std::nullopt);
    preferences->setDateStyle(FriendlyDate::Style::iso);
    auto* pane = show(new AppearanceSettings(*preferences));
    auto* dates = pane->findChild<QComboBox*>(u"dateFormat"_s);
    // Four styles, each in a relative and a plain form; rows without text are not counted.
    EXPECT_EQ(items(*dates).size(), 8);
    EXPECT_FALSE(dates->currentText().contains(u"relative"_s));
    // The relative form is the row just above the plain one of the same style. This needs the
    // box's own row number, since items() skips rows.
    const QString relativeIso = dates->itemText(dates->currentIndex() - 1);
    ASSERT_TRUE(relativeIso.endsWith(u" · relative within 30 days"_s));
    pick(*dates, relativeIso);
    // One pick settles two settings: the relative window becomes 30 and the style stays iso.
    EXPECT_EQ(preferences->relativeWithin(), 30);
    EXPECT_EQ(preferences->dateStyle(), FriendlyDate::Style::iso);
    auto* theme = pane->findChild<QComboBox*>(u"appearance"_s);
    pick(*theme, u"Dark"_s);
    EXPECT_EQ(preferences->appearance(), Preferences::Appearance::dark);
}

}  // namespace
}  // namespace quorlen
