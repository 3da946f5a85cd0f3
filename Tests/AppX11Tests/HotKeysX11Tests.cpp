// Global shortcuts of the real app, recorded in its settings window and pressed with xdotool
// while other programs have the keyboard.
#include "AppProcess.h"

#include "X11HotKeyGrabs.h"

#include <QStandardPaths>

#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// Another X client holding a key combination on the root window.
class OtherClient {
public:
    // A failed connection still yields an object rather than null, so the failure only shows in
    // xcb_connection_has_error, which hold asks first, and the destructor can disconnect either
    // way.
    OtherClient() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // The X server drops a client's grabs when its connection closes, so the combination stays
    // held only while this object lives. False means no connection, no key for the keysym, or a
    // refused grab.
    bool hold(std::uint32_t keysym, std::uint16_t modifiers)
    {
        if (xcb_connection_has_error(m_c)) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // The keycode list ends with XCB_NO_SYMBOL, so a list that starts with it is empty. Of
        // several codes only the first is grabbed.
        const bool found = codes && *codes != XCB_NO_SYMBOL;
        if (found) {
            // The checked form lets xcb_request_check wait for the server's answer; a combination
            // held by another client comes back as an error.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                m_c, 1, root, modifiers, *codes, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            xcb_generic_error_t* error = xcb_request_check(m_c, cookie);
            std::free(error);  // NOLINT: xcb's errors are malloc'd
            std::free(codes);  // NOLINT
            xcb_key_symbols_free(symbols);
            return error == nullptr;
        }
        std::free(codes);  // NOLINT
        xcb_key_symbols_free(symbols);
        return false;
    }

private:
    xcb_connection_t* m_c;
};

// X's own modifier mask, 0x4 | 0x8 = 0xC, with Mod1 being Alt on usual keyboard maps.
constexpr std::uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

class HotKeysX11 : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        // Copies are read with the panel hidden too, and Markdown keeps bold lines bold.
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        // Written before openSettings launches the app, so the settings are in place when it
        // starts.
        put(settingsPath(),
            R"({"clipboard.keepCopiesClosed": true, "clipboard.markdownStyle": "boldHeadings"})");
    }

    QString settingsPath() const { return home + "/.config/Quorlen/Quorlen/settings.json"; }
    // The value of "shortcuts.clipboard" is a string that itself holds JSON, hence the second
    // parse. A missing file, missing key or malformed text gives an empty object, so callers can
    // poll this until an entry appears.
    QJsonObject storedShortcuts() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        return QJsonDocument::fromJson(settings["shortcuts.clipboard"].toString().toUtf8())
            .object();
    }

    // The settings window at the size the places below were taken at.
    void openSettings()
    {
        launchReady();
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !shell::mapped("^Quorlen$").isEmpty(); }, patience));
        // The window found by the search is what windowactivate works on, and --sync holds the key
        // press back until that window is active.
        shell::xdotool({"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate",
                        "--sync", "key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !shell::mapped("^Settings$").isEmpty(); }, patience));
        // click aims at this window, so openSettings has to come before any click or record.
        window = shell::mapped("^Settings$");
        shell::xdotool({"windowmove", "--sync", window, "0", "0"});
        shell::xdotool({"windowsize", "--sync", window, "720", "700"});
        QTest::qWait(500);
    }

    // The point counts from the window's top left corner, not the screen's.
    void click(QPoint at)
    {
        shell::xdotool({"mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "1"});
        QTest::qWait(300);
    }

    // Records `keys` with the recorder at `recorder` in the pane whose sidebar row is `pane`.
    void record(QPoint pane, QPoint recorder, const QString& keys)
    {
        click(pane);
        click(recorder);
        // Without a window argument xdotool sends the keys through XTEST, as if typed, so they go
        // to the focused recorder and can also set off key grabs.
        shell::xdotool({"key", keys});
        QTest::qWait(300);
    }

    QString window;
    // These hold only for the 720 by 700 window that openSettings makes; a change to the panes'
    // layout means taking them again.
    static constexpr QPoint generalRow{60, 97}, clipboardRow{60, 286};
    static constexpr QPoint panelRecorder{617, 252}, markdownRecorder{595, 550};
};

}  // namespace

TEST_F(HotKeysX11, AShortcutRecordedInThePaneTransformsTheClipboardAndShowsThePanel)
{
    openSettings();
    record(clipboardRow, markdownRecorder, "ctrl+alt+m");
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedShortcuts().contains("markdown"); }, patience))
        << storedShortcuts().keys().join(' ').toStdString();
    EXPECT_EQ(storedShortcuts()["markdown"].toObject()["keyCode"].toInt(), 'm');
    // The stored modifiers are not X's mask, in which Ctrl+Alt would be 0xC.
    EXPECT_EQ(storedShortcuts()["markdown"].toObject()["modifiers"].toInt(), 0x1800);

    // A small program offers rich text, as a browser would, and keeps serving it.
    QProcess offer;
    offer.start("xclip", {"-selection", "clipboard", "-t", "text/html"});
    ASSERT_TRUE(offer.waitForStarted(5000));
    offer.write("<b>x</b>");
    // xclip reads its input to the end, then leaves a background process serving the selection, so
    // the started process finishes while the copy stays on offer.
    offer.closeWriteChannel();
    ASSERT_TRUE(offer.waitForFinished(5000));
    // The shortcut is pressed only once the HTML is on offer, or it could act on an earlier
    // clipboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return shell::run("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"})
                .contains("text/html");
        },
        patience));
    shell::xdotool({"key", "ctrl+alt+m"});
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return shell::run("xclip", {"-selection", "clipboard", "-o"}) == "**x**";
        },
        patience))
        << shell::run("xclip", {"-selection", "clipboard", "-o"}).toStdString();
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["latestCopy"] == "**x**"; }))
        << QJsonDocument(status()).toJson().toStdString();

    record(generalRow, panelRecorder, "ctrl+alt+space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedShortcuts().contains("panel"); }, patience));
    // Each press waits for the state before it: the panel is visible, the first press hides it and
    // the second shows it again.
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    shell::xdotool({"key", "ctrl+alt+space"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return !s["visible"].toBool(); }));
    shell::xdotool({"key", "ctrl+alt+space"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
}

TEST_F(HotKeysX11, ACombinationAnotherClientHoldsIsNotTaken)
{
    OtherClient other;
    // Letters are their own keysyms in X, so 'j' serves as one. The object lives to the end of the
    // test, which keeps the combination held while the app tries to record it.
    ASSERT_TRUE(other.hold('j', ctrlAlt));
    // The grabs themselves refuse it.
    auto grabs = X11HotKeyGrabs::open(QGuiApplication::platformName());
    ASSERT_NE(grabs, nullptr);
    EXPECT_FALSE(grabs->grab(0, 'j', ctrlAlt));
    // A free combination succeeds through the same object, so the refusal above is due to the
    // other client.
    EXPECT_TRUE(grabs->grab(0, 'k', ctrlAlt));
    grabs.reset();

    // Recorded in the app's pane, the press reaches the recorder, which says so and stores
    // nothing.
    openSettings();
    record(clipboardRow, markdownRecorder, "ctrl+alt+j");
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["shortcutTaken"].toBool(); }))
        << QJsonDocument(status()).toJson().toStdString();
    // Checked after the wait for shortcutTaken, so the app has already handled the press and the
    // missing entry is not just one read too early.
    EXPECT_FALSE(storedShortcuts().contains("markdown"));
    // The same recorder takes a free combination.
    record(clipboardRow, markdownRecorder, "ctrl+alt+l");
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedShortcuts().contains("markdown"); }, patience));
}
