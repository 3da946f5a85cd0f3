#pragma once

#include "HotKeyGrabs.h"

#include <QStringView>

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace quorlen {

// Global hot keys as key grabs on the X root window, on a connection of their own so that the
// presses come here and not through Qt. Each combination is grabbed once for every state of
// Caps Lock, Num Lock and Scroll Lock, which X would otherwise count as modifiers.
class X11HotKeyGrabs final : public HotKeyGrabs {
    Q_OBJECT
public:
    // None when the app does not draw on X11 (`platform` is Qt's platform name) or the display
    // cannot be reached; the reason is logged.
    static std::unique_ptr<X11HotKeyGrabs> open(QStringView platform);
    ~X11HotKeyGrabs() override;

    bool grab(int id, std::uint32_t keysym, std::uint32_t modifiers) override;
    void release(int id) override;

private:
    struct Connection;
    struct Grab {
        std::vector<std::uint8_t> keycodes;
        std::uint32_t modifiers = 0;
    };
    explicit X11HotKeyGrabs(std::unique_ptr<Connection> connection);
    void ungrab(const Grab& grab);
    void readEvents();

    std::unique_ptr<Connection> m_x;
    QSocketNotifier* m_notifier = nullptr;
    std::map<int, Grab> m_grabs;
};

}  // namespace quorlen
