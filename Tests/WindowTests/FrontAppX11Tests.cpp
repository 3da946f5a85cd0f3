#include "X11Windows.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstring>

using namespace quorlen;

namespace {

constexpr int patience = 10000;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);  // NOLINT: xcb replies are malloc'd
    return value;
}

}  // namespace

// The app that had the keyboard is named by its window's class, and this app's own windows
// name none: a copy made from the panel has no source app.
TEST(FrontAppX11, TheActiveWindowsClassNamesTheApp)
{
    if (qEnvironmentVariableIsSet("QUORLEN_NO_WM")) GTEST_SKIP() << "no window manager";
    const auto x11 = X11Windows::open(QGuiApplication::platformName());
    ASSERT_TRUE(x11) << "no X display";
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11->hasWindowManager(); }, patience));

    QWidget own;
    own.resize(200, 100);
    own.show();
    const auto ownId = std::uint32_t(own.winId());
    x11->activate(ownId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11->activeWindow() == ownId; }, patience));
    EXPECT_EQ(x11->frontApp(), std::nullopt);

    // Another program's window: a class of its own and another process id.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t other = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, other, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const char wmClass[] = "probe\0Probe";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, other, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    const std::uint32_t pid = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, other, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    xcb_map_window(c, other);
    xcb_flush(c);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            x11->activate(other);
            return x11->activeWindow() == other;
        },
        patience));
    EXPECT_EQ(x11->frontApp(), std::optional<QString>("Probe"));
    xcb_disconnect(c);
}
