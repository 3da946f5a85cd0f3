/*
 * Connects to the X server named by DISPLAY and finds the root window of the screen that name
 * selects. `X11Display` has no destructor, so each failure after connecting disconnects here.
 */
#include "X11Display.h"

namespace quorlen {

std::optional<X11Display> X11Display::open(QStringView platform, const QLoggingCategory& category,
                                           const QString& notOnX11, const QString& unreachable)
{
    if (platform != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        qCWarning(category).noquote()
            << QStringLiteral("Not on X11 (%1): ").arg(platform) + notOnX11;
        return std::nullopt;
    }
    X11Display display;
    display.c = xcb_connect(nullptr, &display.screen);
    if (!display.c || xcb_connection_has_error(display.c)) {
        qCWarning(category).noquote()
            << QStringLiteral("The X display could not be reached: ") + unreachable;
        // xcb reports a failed connection through an object that still has to be released.
        if (display.c) xcb_disconnect(display.c);
        return std::nullopt;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(display.c));
    // Screen 1 takes one step along the list. No screens remaining means the number doesn't exist.
    for (int i = 0; i < display.screen && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(display.c);
        return std::nullopt;
    }
    display.root = it.data->root;
    return display;
}

}  // namespace quorlen
