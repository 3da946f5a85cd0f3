/*
 * Feeds key press events from a table to listKey and compares the command it returns with the
 * expected one, where nullopt means the list leaves the key alone. A row becomes one run of the
 * parameterized test, so a failing row does not hide the others, and its name is printed with the
 * mismatch. A new key or modifier rule needs only a new row.
 */
#include "Tasks/ListKey.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Kept apart from the key code because the two can disagree: Key_0 with the text "004" must
    // give p4, and Key_Plus with "+2" must give p2.
    const char* text;
    std::optional<ListKey> expected;
};

class ListKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ListKeyTable, MapsTheEvent)
{
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(listKey(event), c.expected) << c.name;
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
// Qt can set this on arrow keys too, as on macOS, so it must not count as a held modifier: "up"
// carries it and "down" does not.
const Qt::KeyboardModifiers pad = Qt::KeypadModifier;

// Caps Lock F and Shift+F carry the same text "F"; only the Shift modifier makes the second one
// nullopt.
INSTANTIATE_TEST_SUITE_P(
    Events, ListKeyTable,
    ::testing::Values(
        KeyCase{"digit 0", Qt::Key_0, none, "0", ListKey::p0},
        KeyCase{"digit 4", Qt::Key_4, none, "4", ListKey::p4},
        KeyCase{"keypad 3", Qt::Key_3, pad, "3", ListKey::p3},
        KeyCase{"keypad enter", Qt::Key_Enter, pad, "\r", ListKey::open},
        KeyCase{"return", Qt::Key_Return, none, "\r", ListKey::open},
        KeyCase{"space", Qt::Key_Space, none, " ", ListKey::complete},
        KeyCase{"up", Qt::Key_Up, pad, "", ListKey::up},
        KeyCase{"down", Qt::Key_Down, none, "", ListKey::down},
        KeyCase{"f", Qt::Key_F, none, "f", ListKey::focus},
        KeyCase{"caps lock F", Qt::Key_F, none, "F", ListKey::focus},
        KeyCase{"s", Qt::Key_S, none, "s", ListKey::snooze},
        KeyCase{"alt left", Qt::Key_Left, Qt::AltModifier | pad, "", ListKey::peekBack},
        KeyCase{"alt right", Qt::Key_Right, Qt::AltModifier, "", ListKey::peekForward},
        KeyCase{"signed digit", Qt::Key_Plus, none, "+2", ListKey::p2},
        KeyCase{"minus zero", Qt::Key_Minus, none, "-0", ListKey::p0},
        KeyCase{"minus three", Qt::Key_Minus, none, "-3", std::nullopt},
        KeyCase{"padded digit", Qt::Key_0, none, "004", ListKey::p4},
        KeyCase{"alt up", Qt::Key_Up, Qt::AltModifier, "", std::nullopt},
        KeyCase{"alt f", Qt::Key_F, Qt::AltModifier, "f", std::nullopt},
        KeyCase{"ctrl f", Qt::Key_F, Qt::ControlModifier, "\x06", std::nullopt},
        KeyCase{"ctrl s", Qt::Key_S, Qt::ControlModifier, "\x13", std::nullopt},
        KeyCase{"shift space", Qt::Key_Space, Qt::ShiftModifier, " ", std::nullopt},
        KeyCase{"shift f", Qt::Key_F, Qt::ShiftModifier, "F", std::nullopt},
        KeyCase{"meta down", Qt::Key_Down, Qt::MetaModifier, "", std::nullopt},
        KeyCase{"alt shift left", Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, "",
                std::nullopt},
        KeyCase{"left alone", Qt::Key_Left, none, "", std::nullopt},
        KeyCase{"five", Qt::Key_5, none, "5", std::nullopt},
        KeyCase{"thirty-four", Qt::Key_3, none, "34", std::nullopt},
        KeyCase{"empty", Qt::Key_unknown, none, "", std::nullopt},
        KeyCase{"letter x", Qt::Key_X, none, "x", std::nullopt}));

}  // namespace
