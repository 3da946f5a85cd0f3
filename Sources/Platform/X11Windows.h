#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// What the panel needs of an X11 window manager that Qt does not offer: keeping a window above
// the others or on every desktop without re-creating it, the stacking of the windows on screen,
// the window that has the keyboard, and the pointer's buttons while the manager moves a window
// (it sends no button release then). Speaks to the X server on a connection of its own.
class X11Windows {
public:
    // One managed window as stacked on screen, its bounds including the manager's frame.
    struct Stacked {
        std::uint32_t id = 0;
        QRect bounds;
        bool above = false;
        double opacity = 1;
        bool fullScreen = false;
    };
    struct Pointer {
        QPoint at;
        bool leftDown = false;
    };

    // None when the app does not draw on X11 (`platform` is the name of Qt's platform, "xcb"
    // for X11) or the X display cannot be reached; the reason is logged.
    static std::unique_ptr<X11Windows> open(QStringView platform);
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // Whether a window manager that follows the desktop conventions runs.
    bool hasWindowManager() const;
    // Whether a compositing manager draws the windows, so that opacity shows.
    bool hasCompositor() const;
    // Both work before the window is shown (as its initial state) and while it is shown.
    void setKeepAbove(std::uint32_t window, bool above);
    void setOnAllDesktops(std::uint32_t window);
    // The viewable windows front to back, down to and including `window`; none when the
    // manager publishes no stacking or `window` is not in it.
    std::optional<std::vector<Stacked>> stackedDownTo(std::uint32_t window) const;
    std::optional<std::uint32_t> activeWindow() const;
    // The class name of the app whose window has the keyboard (the second part of its
    // WM_CLASS); none when no window has it, it names no class, or the window is this
    // process's own.
    std::optional<QString> frontApp() const;
    // The bounds of `window`, frame included, while it is in full-screen mode; none otherwise.
    std::optional<QRect> fullScreenBounds(std::uint32_t window) const;
    // The desktop the manager shows now; none when it does not say.
    std::optional<std::uint32_t> currentDesktop() const;
    // Asks the manager to give `window` the keyboard.
    void activate(std::uint32_t window);
    std::optional<Pointer> pointer() const;

private:
    struct Connection;
    explicit X11Windows(std::unique_ptr<Connection> connection);
    bool mapped(std::uint32_t window) const;
    std::optional<QRect> bounds(std::uint32_t window) const;
    void send(std::uint32_t window, std::uint32_t type, std::uint32_t a, std::uint32_t b,
              std::uint32_t c);

    std::unique_ptr<Connection> m_x;
};

}  // namespace quorlen
