#pragma once

#include <QString>
#include <Qt>

namespace quorlen {

// The words the interface uses for things that differ between desktops, in the wording of a
// Linux desktop: keys as Linux applications name them in menus and tooltips ("Ctrl+F",
// "Alt+Left", "Esc"), and the file manager's own name for showing a file in its folder. Every
// hint that names a key and every "show the file" item goes through here, so the words agree.
namespace PlatformWording {

// A key with its modifiers: Ctrl, Alt, Shift and Super in that order, each followed by "+",
// then the key ("Ctrl+Shift+Z", "Alt+Right", "Return", "S").
QString key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A control's help with the key that does the same: "Search (Ctrl+F)".
QString hint(const QString& help, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The menu item that shows a file selected in the file manager.
QString showInFolder();

}  // namespace PlatformWording

}  // namespace quorlen
