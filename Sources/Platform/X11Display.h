#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <xcb/xcb.h>

#include <optional>

namespace quorlen {

// A connection of the caller's own to the X display, with its default screen's root window.
struct X11Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    int screen = 0;

    // Opens it on X11; none elsewhere or when the display can't be reached, logged in
    // `category` with what goes without it: "Not on X11 (<platform>): " + `notOnX11`, or "The X
    // display could not be reached: " + `unreachable`. The caller owns the connection.
    static std::optional<X11Display> open(QStringView platform, const QLoggingCategory& category,
                                          const QString& notOnX11, const QString& unreachable);
};

}  // namespace quorlen
