#pragma once

#include <QObject>

#include <cstdint>

namespace quorlen {

// Keys the desktop hands to this app whichever window has the keyboard. A grab is named by an
// id of the caller's; a press of a grabbed combination reports that id once the event has been
// handled, on the thread the grabs live on.
class HotKeyGrabs : public QObject {
    Q_OBJECT
public:
    // The modifiers of a grab, as X names them.
    enum Modifier : std::uint32_t {
        shift = 1U << 0,
        control = 1U << 2,
        mod1 = 1U << 3,  // Alt
        mod4 = 1U << 6,  // Super
    };

    using QObject::QObject;

    // Grabs the key that types `keysym` with exactly `modifiers` (lock keys aside) for `id`,
    // taking the place of an earlier grab of that id; false when the key cannot be typed here
    // or another client holds the combination.
    virtual bool grab(int id, std::uint32_t keysym, std::uint32_t modifiers) = 0;
    virtual void release(int id) = 0;

signals:
    void pressed(int id);
};

}  // namespace quorlen
