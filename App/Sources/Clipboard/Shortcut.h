#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace quorlen {

// One global key combination: the key as an X keysym, the modifiers as a mask of the four
// below, and what the key types without modifiers, for showing.
struct Shortcut {
    static constexpr std::uint32_t command = 0x100;  // Super
    static constexpr std::uint32_t shift = 0x200;
    static constexpr std::uint32_t option = 0x800;  // Alt
    static constexpr std::uint32_t control = 0x1000;
    static constexpr std::uint32_t spaceKey = 0x20;

    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    QString key;

    bool operator==(const Shortcut&) const = default;

    // The welcome's offer for the panel: Ctrl+Alt+Space.
    static Shortcut controlOptionSpace()
    {
        return {spaceKey, control | option, QStringLiteral("Space")};
    }

    // The shortcut a key press makes, from its keysym and held modifiers: none unless Ctrl,
    // Alt or Super is held (Shift alone is not enough). A key that types nothing shows "?".
    static std::optional<Shortcut> made(std::uint32_t keysym, Qt::KeyboardModifiers modifiers);
    // The same from a key event, its key read without Shift or AltGr; none for a press of a
    // modifier key alone.
    static std::optional<Shortcut> made(const QKeyEvent& event);
    // The keysym a Qt key stands for (letters in lower case); 0 when there is none.
    static std::uint32_t keysymOf(int qtKey);
    // What a keysym types without modifiers, or its name; empty when it types nothing known.
    static QString keyName(std::uint32_t keysym);

    // "Ctrl+", "Alt+", "Shift+", "Super+" in that order, then the key: one character in upper
    // case, a longer name as it is.
    QString display() const;
    // The modifiers as X names them (`HotKeyGrabs::Modifier`).
    std::uint32_t x11Modifiers() const;

    QJsonObject toJson() const;
    // None unless the value is an object with a number "keyCode", a number "modifiers" and a
    // string "key".
    static std::optional<Shortcut> fromJson(const QJsonValue& value);
};

}  // namespace quorlen
