/*
 * Checks the words shown for keys, hints and the show-in-folder command on Linux. `key` turns a
 * key and its modifiers into a name, and `hint` puts that name in brackets after a label. A last
 * sweep makes sure that no Mac symbol gets into the names.
 */
#include "Panel/PlatformWording.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(PlatformWording, keysAreNamedAsLinuxApplicationsNameThem)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString name;
    };
    // The modifiers are written as Ctrl, Alt, Shift, Super, whatever the order in which the flags
    // are combined. Escape and Delete are shortened to Esc and Del, while Return and Backspace are
    // written out.
    const Case cases[] = {
        {Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_W, Qt::ControlModifier, "Ctrl+W"},
        {Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
        {Qt::Key_Right, Qt::AltModifier, "Alt+Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Return"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
        {Qt::Key_K, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier,
         "Ctrl+Alt+Shift+Super+K"},
        {Qt::Key_Escape, Qt::NoModifier, "Esc"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Return"},
        {Qt::Key_Delete, Qt::NoModifier, "Del"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_S, Qt::NoModifier, "S"},
        {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_Comma, Qt::ControlModifier, "Ctrl+,"},
        {Qt::Key_F5, Qt::NoModifier, "F5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformWording::key(c.key, c.modifiers), c.name) << c.name.toStdString();
}

TEST(PlatformWording, aHintNamesItsKeyInBracketsAndNoMacSymbolIsLeft)
{
    EXPECT_EQ(PlatformWording::hint("Search", Qt::Key_F, Qt::ControlModifier), "Search (Ctrl+F)");
    EXPECT_EQ(PlatformWording::hint("Next in the queue", Qt::Key_Right, Qt::AltModifier),
              "Next in the queue (Alt+Right)");
    // Left, Right, Return and Z are tried with three modifiers held, against seven symbols. The
    // arrows and the return sign are among them because the key itself, not only its modifiers,
    // could be drawn as a symbol.
    for (const int key :
         {int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Return), int(Qt::Key_Z)})
        for (const QChar mac : {u'⌘', u'⌥', u'⇧', u'⌃', u'←', u'→', u'↩'})
            EXPECT_FALSE(
                PlatformWording::key(key, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                    .contains(mac));
}

TEST(PlatformWording, aFileIsShownInItsFolderNotInFinder)
{
    EXPECT_EQ(PlatformWording::showInFolder(), "Show in Folder");
}
