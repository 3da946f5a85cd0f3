/*
 * Turns a key press into a shortcut that can be shown, stored as JSON and grabbed under X11. A Qt
 * key becomes an X11 keysym through keysymOf(), and the keysym becomes a name through keyName();
 * both read the same table, so they agree on the special keys. Modifiers are held in the class's
 * own mask and translated to X11's bits only in x11Modifiers().
 */
#include "Clipboard/Shortcut.h"

#include "HotKeyGrabs.h"

#include <QKeyEvent>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

struct Named {
    int qtKey;
    std::uint32_t keysym;
    const char16_t* name;
};

// Keys that type no character, by their Qt key, keysym and the name shown for them.
constexpr std::array named{
    Named{Qt::Key_Space, 0x20, u"Space"},      Named{Qt::Key_Escape, 0xff1b, u"Escape"},
    Named{Qt::Key_Tab, 0xff09, u"Tab"},        Named{Qt::Key_Backspace, 0xff08, u"Backspace"},
    Named{Qt::Key_Return, 0xff0d, u"Return"},  Named{Qt::Key_Enter, 0xff8d, u"Enter"},
    Named{Qt::Key_Insert, 0xff63, u"Insert"},  Named{Qt::Key_Delete, 0xffff, u"Delete"},
    Named{Qt::Key_Home, 0xff50, u"Home"},      Named{Qt::Key_End, 0xff57, u"End"},
    Named{Qt::Key_Left, 0xff51, u"Left"},      Named{Qt::Key_Up, 0xff52, u"Up"},
    Named{Qt::Key_Right, 0xff53, u"Right"},    Named{Qt::Key_Down, 0xff54, u"Down"},
    Named{Qt::Key_PageUp, 0xff55, u"Page Up"}, Named{Qt::Key_PageDown, 0xff56, u"Page Down"},
};

// The function keys' keysyms run on without gaps, so F1 to F24 are reached by adding 0 to 23 to
// this one.
constexpr std::uint32_t f1Sym = 0xffbe;
constexpr int functionKeys = 24;

bool isModifierKey(int key)
{
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Ctrl, Alt or Super is required. Shift is added only after that test, so Shift+A gives nothing
// while Ctrl+Shift+A gives both bits. A keysym without a name is shown as "?".
std::optional<Shortcut> Shortcut::made(std::uint32_t keysym, Qt::KeyboardModifiers modifiers)
{
    std::uint32_t mask = 0;
    if (modifiers & Qt::MetaModifier) mask |= command;
    if (modifiers & Qt::AltModifier) mask |= option;
    if (modifiers & Qt::ControlModifier) mask |= control;
    if (!mask) return std::nullopt;
    if (modifiers & Qt::ShiftModifier) mask |= shift;
    QString key = keyName(keysym);
    if (key.isEmpty()) key = u"?"_s;
    return Shortcut{keysym, mask, key};
}

std::optional<Shortcut> Shortcut::made(const QKeyEvent& event)
{
    // A modifier pressed alone is only the start of a combination, so it makes no shortcut yet.
    if (isModifierKey(event.key())) return std::nullopt;
    return made(keysymOf(event.key()), event.modifiers());
}

// The table is asked first, then function keys, letters and the rest of Latin-1; a key outside
// them gives 0.
std::uint32_t Shortcut::keysymOf(int qtKey)
{
    for (const Named& key : named)
        if (key.qtKey == qtKey) return key.keysym;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + functionKeys)
        return f1Sym + std::uint32_t(qtKey - Qt::Key_F1);
    // Qt numbers letters by their capitals, while the keysym used here is the small letter: Key_A,
    // 0x41, becomes 0x61.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return std::uint32_t(qtKey - Qt::Key_A + 'a');
    // Latin-1 keys are their own keysyms.
    if ((qtKey > 0x20 && qtKey < 0x7f) || (qtKey >= 0xa0 && qtKey <= 0xff))
        return std::uint32_t(QChar(char16_t(qtKey)).toLower().unicode());
    return 0;
}

// The way back from keysymOf(): 0xffc0 is 2 past F1 and gives "F3". A printable Latin-1 keysym is
// its own character, and anything else gives an empty name.
QString Shortcut::keyName(std::uint32_t keysym)
{
    for (const Named& key : named)
        if (key.keysym == keysym) return QString::fromUtf16(key.name);
    if (keysym >= f1Sym && keysym < f1Sym + functionKeys)
        return u"F"_s + QString::number(keysym - f1Sym + 1);
    if ((keysym > 0x20 && keysym < 0x7f) || (keysym >= 0xa0 && keysym <= 0xff))
        return QString(QChar(char16_t(keysym)));
    return {};
}

QString Shortcut::display() const
{
    QString text;
    if (modifiers & control) text += u"Ctrl+"_s;
    if (modifiers & option) text += u"Alt+"_s;
    if (modifiers & shift) text += u"Shift+"_s;
    if (modifiers & command) text += u"Super+"_s;
    // A single character is shown as a capital, as in "Ctrl+Shift+A"; longer names such as "Page
    // Up" are already written as they should look.
    return text + (key.size() < 2 ? key.toUpper() : key);
}

// Alt is taken as X11's Mod1 and Super as Mod4. The stored mask must not be passed to a grab
// directly, since its bits are the class's own.
std::uint32_t Shortcut::x11Modifiers() const
{
    std::uint32_t mask = 0;
    if (modifiers & control) mask |= HotKeyGrabs::control;
    if (modifiers & option) mask |= HotKeyGrabs::mod1;
    if (modifiers & shift) mask |= HotKeyGrabs::shift;
    if (modifiers & command) mask |= HotKeyGrabs::mod4;
    return mask;
}

QJsonObject Shortcut::toJson() const
{
    // JSON numbers are doubles, which hold every 32-bit value exactly, so both numbers survive the
    // round trip.
    return {{u"keyCode"_s, double(keyCode)}, {u"modifiers"_s, double(modifiers)}, {u"key"_s, key}};
}

// Refuses the whole value if a member is absent or of the wrong type, so the caller gets a
// complete shortcut or none.
std::optional<Shortcut> Shortcut::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue code = object.value(u"keyCode"_s);
    const QJsonValue mask = object.value(u"modifiers"_s);
    const QJsonValue key = object.value(u"key"_s);
    if (!code.isDouble() || !mask.isDouble() || !key.isString()) return std::nullopt;
    const double codeValue = code.toDouble();
    const double maskValue = mask.toDouble();
    constexpr double limit = 4294967295.0;
    // The range is checked before the casts, because converting a double that does not fit a
    // 32-bit unsigned number is undefined; the limit is 2^32 - 1, the largest that fits.
    if (codeValue < 0 || codeValue > limit || maskValue < 0 || maskValue > limit)
        return std::nullopt;
    return Shortcut{std::uint32_t(codeValue), std::uint32_t(maskValue), key.toString()};
}

}  // namespace quorlen
