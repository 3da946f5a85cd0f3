/*
 * Builds the key names and menu wording shown in the interface. A hint wraps the text made for a
 * key, which in turn puts modifier prefixes before the bare key's name, so tooltips and menus get
 * the same spelling.
 */
#include "Panel/PlatformWording.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString keyAlone(int key)
{
    switch (key) {
        case Qt::Key_Left:
            return u"Left"_s;
        case Qt::Key_Right:
            return u"Right"_s;
        case Qt::Key_Up:
            return u"Up"_s;
        case Qt::Key_Down:
            return u"Down"_s;
        case Qt::Key_Return:
            return u"Return"_s;
        case Qt::Key_Enter:
            return u"Enter"_s;
        case Qt::Key_Space:
            return u"Space"_s;
        case Qt::Key_Escape:
            return u"Esc"_s;
        // Qt reports Shift+Tab as Backtab, so both codes share one name and the Shift prefix comes
        // from the modifiers.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return u"Tab"_s;
        case Qt::Key_Backspace:
            return u"Backspace"_s;
        case Qt::Key_Delete:
            return u"Del"_s;
        case Qt::Key_Insert:
            return u"Ins"_s;
        case Qt::Key_Home:
            return u"Home"_s;
        case Qt::Key_End:
            return u"End"_s;
        case Qt::Key_PageUp:
            return u"PgUp"_s;
        case Qt::Key_PageDown:
            return u"PgDown"_s;
        default:
            break;
    }
    // The function key codes are consecutive, so the distance from F1 plus one gives the number:
    // F5 is 4 + 1.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return u"F"_s + QString::number(key - Qt::Key_F1 + 1);
    // Letters, digits and punctuation: Qt's key codes for them are their upper-case characters.
    if (key > 0x20 && key < 0x110000) {
        // The bound above is one past the last Unicode code point. Qt's codes for special keys
        // start at 0x01000000, so one without a name above falls through to the empty string.
        const char32_t character = char32_t(key);
        return QString::fromUcs4(&character, 1).toUpper();
    }
    return QString();
}

}  // namespace

QString PlatformWording::key(int key, Qt::KeyboardModifiers modifiers)
{
    // Testing the flags one by one fixes the order of the prefixes, whatever order the caller
    // combined them in.
    QString made;
    if (modifiers & Qt::ControlModifier) made += u"Ctrl+"_s;
    if (modifiers & Qt::AltModifier) made += u"Alt+"_s;
    if (modifiers & Qt::ShiftModifier) made += u"Shift+"_s;
    if (modifiers & Qt::MetaModifier) made += u"Super+"_s;
    return made + keyAlone(key);
}

QString PlatformWording::hint(const QString& help, int key, Qt::KeyboardModifiers modifiers)
{
    // The qualified name is needed because the parameter called key hides the function.
    return help + u" ("_s + PlatformWording::key(key, modifiers) + u')';
}

QString PlatformWording::showInFolder()
{
    return u"Show in Folder"_s;
}

}  // namespace quorlen
