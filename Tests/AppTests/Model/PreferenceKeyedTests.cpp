/*
 * Checks that a preference can be read, assigned, watched and bound to a widget through its key.
 * Assigning through a key or through the named setter leads to the same stored value, and a real
 * change sends the field's own signal first and then the general one with the key's name. Widgets
 * bound to a key follow the store and write back to it. Each test builds its store over a JSON
 * file in a temporary folder, and the store must be destroyed before that file is read back.
 */
#include "Model/JsonSettingsFormat.h"
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"
#include "Settings/PreferenceBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;
namespace K = PreferenceKeys;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts in an empty folder with
// default settings.
class PreferenceKeyedTest : public ::testing::Test {
protected:
    // Stores made within one test share the same file path, so a later one would see what an
    // earlier one left.
    std::unique_ptr<Preferences> make()
    {
        return std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(m_dir.filePath("settings.json"))),
            Preferences::System{});
    }

    // The settings file as written, after the store is gone.
    QJsonObject stored() const
    {
        QFile file(m_dir.filePath("settings.json"));
        // A file that can't be opened reads as an empty object, so looking up a key in it yields
        // its fallback.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir m_dir;
};

TEST_F(PreferenceKeyedTest, changedTellsTheKeyOncePerRealChange)
{
    auto prefs = make();
    struct Case {
        const char* key;  // as the settings file spells it
        std::function<void(Preferences&)> change;
    };
    // Each row assigns something other than the default, or no change would be told. For example,
    // staleDays goes from 30 to 35.
    const Case cases[] = {
        {"quietMode", [](Preferences& p) { p.setQuietMode(true); }},
        {"staleDays", [](Preferences& p) { p.set(K::staleDays, 35); }},
        {"snoozeFor", [](Preferences& p) { p.setSnoozeFor(SnoozeLength::oneWeek); }},
        {"today.draftInProgress", [](Preferences& p) { p.setDraftInToday(false); }},
        {"clipboard.unindentMode",
         [](Preferences& p) { p.setUnindentMode(UnindentMode(UnindentMode::common)); }},
        {"previewCommand", [](Preferences& p) { p.setSharedHugoPreview(QString("hugo server")); }},
        {"markdownEditor", [](Preferences& p) { p.set(K::markdownEditor, Editor::obsidian); }},
        {"dockToEdges", [](Preferences& p) { p.set(K::dockToEdges, false); }},
    };
    // The rows share one store, which works because each touches a key of its own.
    for (const Case& c : cases) {
        // A new spy for each row starts the count at 0, so the checks see only this row's signals.
        QSignalSpy changed(prefs.get(), &Preferences::changed);
        c.change(*prefs);
        ASSERT_EQ(changed.size(), 1) << c.key;
        // The first emission's first argument is the key's name.
        EXPECT_EQ(changed.front().front().toString(), c.key);
        // The same value again changes nothing.
        c.change(*prefs);
        EXPECT_EQ(changed.size(), 1) << c.key << " again";
    }
    // Assigning the value held is still written, and is no change.
    QSignalSpy changed(prefs.get(), &Preferences::changed);
    // The field's own signal is watched as well, since an assignment of the held value must
    // silence both.
    QSignalSpy quiet(prefs.get(), &Preferences::quietModeChanged);
    prefs->setQuietMode(prefs->quietMode());
    prefs->set(K::quietMode, prefs->quietMode());
    prefs->setStaleDays(prefs->staleDays());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(quiet.isEmpty());
}

TEST_F(PreferenceKeyedTest, theFieldSignalStillComesFirst)
{
    auto prefs = make();
    QStringList heard;
    QObject::connect(prefs.get(), &Preferences::keepImagesChanged, [&] { heard << "field"; });
    QObject::connect(prefs.get(), &Preferences::changed, [&](const QString& key) { heard << key; });
    // Flipping the held value makes this a real change whatever the default is.
    prefs->set(K::keepImages, !prefs->keepImages());
    EXPECT_EQ(heard, QStringList({"field", "clipboard.keepImages"}));
}

// Goes both ways for a number, a string and an enum: what the key assigns the getter returns, and
// what the setter assigns the key reads.
TEST_F(PreferenceKeyedTest, aKeyReadsAndAssignsItsProperty)
{
    auto prefs = make();
    EXPECT_EQ(prefs->value(K::staleDays), prefs->staleDays());
    prefs->set(K::staleDays, 12);
    EXPECT_EQ(prefs->staleDays(), 12);
    prefs->setNewTasksFile("NEXT.md");
    EXPECT_EQ(prefs->value(K::newTasksFile), "NEXT.md");
    prefs->set(K::keepInFront, KeepInFront::always);
    EXPECT_EQ(prefs->keepInFront(), KeepInFront::always);
}

TEST_F(PreferenceKeyedTest, aCheckBoxBoundInOneCallFollowsAndWritesTheKey)
{
    auto prefs = make();
    QCheckBox box;
    PreferenceBinding::bind(box, *prefs, K::quietMode);
    EXPECT_EQ(box.isChecked(), prefs->quietMode());

    QSignalSpy changed(prefs.get(), &Preferences::changed);
    prefs->setQuietMode(true);
    EXPECT_TRUE(box.isChecked());
    // One signal for one assignment shows that the box, on following the store, did not cause a
    // second change.
    EXPECT_EQ(changed.size(), 1);

    box.show();
    // The box is checked at this point, so the click unchecks it and writes false. That is the
    // second change.
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(prefs->quietMode());
    EXPECT_EQ(changed.size(), 2);
    // Destroying the store gets the value into the file, which is read next.
    prefs.reset();
    // The fallback is true, so a key missing from the file fails here and is not taken for a
    // stored false.
    EXPECT_EQ(stored().value("quietMode").toBool(true), false);

    // The box outlives the store it was bound to: clicking it does nothing more.
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
}

TEST_F(PreferenceKeyedTest, aSpinBoxAndAComboBoxBindTheSameWay)
{
    auto prefs = make();
    QSpinBox days;
    // Set before binding because a spin box clamps its value to its range, and QSpinBox stops at
    // 99 by default.
    days.setRange(1, 365);
    PreferenceBinding::bind(days, *prefs, K::staleDays);
    EXPECT_EQ(days.value(), 30);
    prefs->setStaleDays(45);
    EXPECT_EQ(days.value(), 45);
    days.setValue(60);
    EXPECT_EQ(prefs->staleDays(), 60);

    QComboBox snooze;
    // The pairs give each entry's label and the value it stands for, in the order in which they
    // are shown.
    PreferenceBinding::bind(snooze, *prefs, K::snoozeFor,
                            {{"1 day", SnoozeLength::oneDay},
                             {"2 days", SnoozeLength::twoDays},
                             {"1 week", SnoozeLength::oneWeek}});
    ASSERT_EQ(snooze.count(), 3);
    EXPECT_EQ(snooze.currentText(), "1 day");
    prefs->setSnoozeFor(SnoozeLength::oneWeek);
    EXPECT_EQ(snooze.currentText(), "1 week");
    // Created after the assignment above, so it counts only the change made through the combo box.
    QSignalSpy changed(prefs.get(), &Preferences::changed);
    // Index 1 is the second pair, "2 days", so the store must end up with twoDays.
    snooze.setCurrentIndex(1);
    EXPECT_EQ(prefs->snoozeFor(), SnoozeLength::twoDays);
    EXPECT_EQ(changed.size(), 1);
}

}  // namespace
