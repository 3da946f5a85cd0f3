// The shortcut recorder through real key events, offscreen.
#include "Clipboard/ShortcutRecorder.h"

#include "Clipboard/FakeHotKeyGrabs.h"
#include "Clipboard/HotKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

const auto markdown = HotKeyAction::clipboard(ClipTransform::markdown);
const auto plain = HotKeyAction::clipboard(ClipTransform::plain);

// Two recorders for different actions share one HotKeys over fake grabs, in a window whose text
// field has the focus. Keys are sent to that field, so a test can tell whether the recorder caught
// them or let them through.
class ShortcutRecorderTest : public ::testing::Test {
protected:
    ShortcutRecorderTest()
    {
        keys.start();
        auto* column = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        column->addWidget(field);
        recorder = new ShortcutRecorder(markdown, keys, &window);
        column->addWidget(recorder);
        other = new ShortcutRecorder(plain, keys, &window);
        column->addWidget(other);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
    }

    void record() { QTest::mouseClick(recorder->recordButton(), Qt::LeftButton); }
    // Keys go where the keyboard is: the field, unless the recorder takes them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(field, key, modifiers);
    }
    QString title() const { return recorder->recordButton()->text(); }

    // The order matters at the end of a test: the window and its child recorders go first, then
    // the keys they were given, then the grabs the keys point at.
    support::FakeHotKeyGrabs grabs;
    HotKeys keys{nullptr, &grabs};
    QWidget window;
    QLineEdit* field;
    ShortcutRecorder* recorder;
    ShortcutRecorder* other;
};

}  // namespace

TEST_F(ShortcutRecorderTest, PlainAndShiftedLettersAreIgnoredAndTypedNowhere)
{
    EXPECT_EQ(title(), u"Record Shortcut"_s);
    record();
    EXPECT_EQ(title(), u"Type a shortcut…"_s);
    press(Qt::Key_M);
    press(Qt::Key_M, Qt::ShiftModifier);
    // A modifier held alone is no combination yet, so recording goes on.
    press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(recorder->recording());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(keys.shortcut(markdown));

    press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(title(), u"Ctrl+Alt+M"_s);
    EXPECT_TRUE(recorder->clearButton()->isVisible());
    EXPECT_FALSE(recorder->takenLabel()->isVisible());
    // The combination is really grabbed, not just shown; Qt's Alt is mod1 on the grab side.
    EXPECT_TRUE(grabs.press('m', HotKeyGrabs::control | HotKeyGrabs::mod1));
    // Once recording ends, keys reach the field again.
    press(Qt::Key_X);
    EXPECT_EQ(field->text(), u"x"_s);
}

TEST_F(ShortcutRecorderTest, DeleteKeysClearAndEscapeEndsUnchanged)
{
    // Escape is the last case and clears nothing, so the shortcut is still set for the clicks
    // after the loop.
    const Shortcut ctrlAltM{'m', Shortcut::control | Shortcut::option, u"m"_s};
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool clears;
    } cases[] = {
        {Qt::Key_Delete, Qt::ControlModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_Backspace, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::AltModifier, false},
    };
    for (const auto& c : cases) {
        // Set again on each pass because the case before may have cleared it.
        keys.set(ctrlAltM, markdown);
        record();
        EXPECT_FALSE(recorder->clearButton()->isVisible());  // hidden while recording
        // Ctrl+Delete has a modifier and still clears, instead of being recorded as a shortcut.
        press(c.key, c.modifiers);
        EXPECT_FALSE(recorder->recording()) << c.key;
        // A key that clears must leave no value, and Escape must leave the one set above.
        EXPECT_EQ(keys.shortcut(markdown).has_value(), !c.clears) << c.key;
        EXPECT_EQ(title(), c.clears ? u"Record Shortcut"_s : u"Ctrl+Alt+M"_s);
    }
    // A click on "Type a shortcut…" ends recording too.
    record();
    // The first click started recording; this one, on the same button, ends it.
    record();
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(title(), u"Ctrl+Alt+M"_s);
}

TEST_F(ShortcutRecorderTest, ATakenCombinationShowsInUseElsewhereBesideThePreviousOne)
{
    keys.set(Shortcut{'k', Shortcut::control | Shortcut::option, u"k"_s}, markdown);
    // Marks the combination as held outside these HotKeys, so the recorder can't have it.
    grabs.taken.insert({'j', HotKeyGrabs::control | HotKeyGrabs::mod1});
    record();
    press(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(recorder->taken());
    EXPECT_TRUE(recorder->takenLabel()->isVisible());
    EXPECT_EQ(recorder->takenLabel()->text(), u"In use elsewhere"_s);
    // The refused combination leaves the earlier one in place, so the button still shows K.
    EXPECT_EQ(title(), u"Ctrl+Alt+K"_s);
    EXPECT_LT(recorder->takenLabel()->geometry().right(), recorder->recordButton()->x());
    // It stays after the clear button, until the next recording starts.
    QTest::mouseClick(recorder->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(recorder->takenLabel()->isVisible());
    record();
    EXPECT_FALSE(recorder->takenLabel()->isVisible());
}

TEST_F(ShortcutRecorderTest, AnotherActionsCombinationMovesHereWithoutAWord)
{
    keys.set(Shortcut{'p', Shortcut::control | Shortcut::option, u"p"_s}, plain);
    EXPECT_EQ(other->recordButton()->text(), u"Ctrl+Alt+P"_s);
    record();
    // The combination is already in use, but by an action of the same HotKeys, so it changes owner
    // and isn't reported as taken.
    press(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(title(), u"Ctrl+Alt+P"_s);
    EXPECT_EQ(other->recordButton()->text(), u"Record Shortcut"_s);
    EXPECT_FALSE(recorder->takenLabel()->isVisible());
}

TEST_F(ShortcutRecorderTest, LeavingTheScreenEndsRecording)
{
    record();
    recorder->hide();  // as when the settings window shows another pane
    EXPECT_FALSE(recorder->recording());
    // The field gets the letter only if the hidden recorder has let go of the keyboard.
    press(Qt::Key_A);
    EXPECT_EQ(field->text(), u"a"_s);
}
