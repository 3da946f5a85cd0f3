#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Panel/PanelWindow.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelPresenter.h"
#include "TimerSource.h"
#include "X11Windows.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include <memory>
#include <optional>

using namespace quorlen;

namespace {

constexpr int patience = 5000;  // ms a window manager may take to follow a request

// Content that moves the window with the pointer while the button is held. (Openbox under
// Xvfb does not take over a move the window asks it for, so the panel is moved here the way
// the window manager would move it: the button stays down and the release is not watched.)
class DragArea final : public QWidget {
public:
    using QWidget::QWidget;
    bool pressed = false;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_grip = event->globalPosition().toPoint() - window()->pos();
        pressed = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            window()->move(event->globalPosition().toPoint() - m_grip);
    }

private:
    QPoint m_grip;
};

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(patience)) << arguments.join(' ').toStdString();
}

// Pictures of the screen for a person to look at, when QUORLEN_SHOTS names a folder.
void shoot(const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
}

// Waits until the X server has taken every request Qt has made so far, so that none of them
// reaches the window manager after a later request from this test.
void syncWithQt()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class PanelWindowX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x11) << "no X display";
        if (qEnvironmentVariableIsSet("QUORLEN_NO_WM")) GTEST_SKIP() << "no window manager";
        ASSERT_TRUE(QTest::qWaitFor([this] { return x11->hasWindowManager(); }, patience))
            << "no window manager came up";
        settings.reset(JsonSettingsFormat::open(dir.filePath("settings.json")));
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("state.json"))),
            timers);
        window = std::make_unique<PanelWindow>(x11.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        drag = new DragArea;
        drag->setAutoFillBackground(true);
        QPalette palette = drag->palette();
        palette.setColor(QPalette::Window, QColor(0x2B, 0x2F, 0x3A));
        drag->setPalette(palette);
        layout->addWidget(drag);
        window->resize(380, 600);
        placement = std::make_unique<DockPlacement>(*window, *state, *settings, timers);
        window->frameChanged = [this] {
            placement->frameChanged();
            const QRect at = frame();
            trace += QStringLiteral("%1,%2 %3x%4%5%6%7; ")
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height())
                         .arg(window->leftButtonDown() ? " held" : "")
                         .arg(placement->dragging() ? " dragging" : "")
                         .arg(placement->liveResizing() ? " resizing" : "");
        };
        presenter =
            std::make_unique<PanelPresenter>(*window, *placement, *state, *settings, timers);
    }

    // Whether the panel comes to `expected`, both in Qt and on the server. Qt takes a new
    // geometry at once; the window manager may apply it, and report it back, much later.
    bool framed(const QRect& expected) const
    {
        return QTest::qWaitFor([&] { return frame() == expected && onServer() == expected; },
                               patience);
    }
    std::optional<QRect> onServer() const
    {
        const auto stack = x11->stackedDownTo(id());
        if (!stack || stack->empty()) return std::nullopt;
        return stack->back().bounds;
    }
    QRect frame() const { return window->geometry(); }
    std::uint32_t id() const { return std::uint32_t(window->winId()); }
    bool front(std::uint32_t of) const
    {
        const auto stack = x11->stackedDownTo(of);
        return stack && stack->size() == 1;
    }

    // Puts `other` in front with the keyboard. Qt holds a window's activation back until it
    // has seen the window mapped, so this waits for Qt's own view too: an activation sent late
    // would cover the panel again after the test has brought it forward.
    void bringUp(QWidget& other) const
    {
        other.show();
        other.raise();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, patience));
        syncWithQt();
        const auto otherId = std::uint32_t(other.winId());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return x11->activeWindow() == otherId && front(otherId); }, patience))
            << stacking();
    }

    // The windows above the panel, front first, and the one with the keyboard, for failures.
    std::string stacking() const
    {
        std::string text = "active " + std::to_string(x11->activeWindow().value_or(0)) + ":";
        if (const auto stack = x11->stackedDownTo(id()))
            for (const auto& each : *stack) text += " " + std::to_string(each.id);
        return text + " (panel " + std::to_string(id()) + ")";
    }

    std::unique_ptr<X11Windows> x11 = X11Windows::open(QGuiApplication::platformName());
    QTemporaryDir dir;
    EventLoopTimers timers;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<PanelWindow> window;
    std::unique_ptr<DockPlacement> placement;
    std::unique_ptr<PanelPresenter> presenter;
    DragArea* drag = nullptr;
    QString trace;  // each frame change and what the placement made of it, for failures
};

TEST_F(PanelWindowX11, ShowDocksAtTheRightEdgeAtFullHeightAboveOtherWindows)
{
    presenter->show();
    EXPECT_TRUE(framed({1020, 0, 380, 900})) << frame().x() << " " << frame().width();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stack = x11->stackedDownTo(id());
            return stack && !stack->empty() && stack->back().above;
        },
        patience));
    shoot("docked");

    placement->floatOrDock(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().size() == QSize(380, 589); }, patience))
        << frame().width() << "x" << frame().height();
    EXPECT_TRUE(placement->floating());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stack = x11->stackedDownTo(id());
            return stack && !stack->empty() && !stack->back().above;
        },
        patience));
    shoot("floating");
}

TEST_F(PanelWindowX11, ADragReleasedNearTheLeftEdgeDocksLeft)
{
    presenter->show();
    ASSERT_TRUE(framed({1020, 0, 380, 900}));
    placement->floatOrDock(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().height() == 589 && onServer() == frame(); },
                                patience));
    const QRect start = frame();
    const QPoint grip = start.topLeft() + QPoint(190, 40);
    const QPoint drop = grip + QPoint(10 - start.left(), 30);
    // The press waits until the pointer is over the drag area where the server has it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
            return drag->underMouse();
        },
        patience));
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return drag->pressed; }, patience));
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grip + (drop - grip) * step / 10;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().left() == 10; }, patience))
        << "the panel did not follow the pointer: " << frame().left();
    EXPECT_TRUE(placement->dragging()) << trace.toStdString();
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(framed({0, 0, 380, 900}))
        << frame().x() << "," << frame().y() << " " << frame().width() << "x" << frame().height();
    EXPECT_FALSE(placement->floating());
    EXPECT_EQ(settings->value("panel.edge").toString(), "left");
}

TEST_F(PanelWindowX11, ACoveredPanelIsRaisedFirstThenHidden)
{
    placement->keepInFront = KeepInFront::never;
    presenter->show();
    ASSERT_TRUE(framed({1020, 0, 380, 900}));
    QWidget other;
    other.setWindowTitle("Other");
    other.setGeometry(900, 100, 300, 300);
    ASSERT_NO_FATAL_FAILURE(bringUp(other));

    presenter->toggleHere(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return front(id()); }, patience)) << stacking();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(presenter->broughtForward());

    presenter->toggleHere(false);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PanelWindowX11, HidingGivesTheFocusBack)
{
    QWidget other;
    other.setWindowTitle("Other");
    other.setGeometry(200, 100, 300, 300);
    ASSERT_NO_FATAL_FAILURE(bringUp(other));
    const auto otherId = std::uint32_t(other.winId());

    presenter->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11->activeWindow() == id(); }, patience));
    presenter->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11->activeWindow() == otherId; }, patience));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PanelWindowX11, AShowOverAFullScreenWindowStaysAboveItUntilHidden)
{
    // Kept in front only while over the full-screen window, not by its own setting.
    placement->keepInFront = KeepInFront::never;
    QWidget other;
    other.setWindowTitle("Full screen");
    other.setWindowState(Qt::WindowFullScreen);
    ASSERT_NO_FATAL_FAILURE(bringUp(other));
    const auto otherId = std::uint32_t(other.winId());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x11->fullScreenBounds(otherId).has_value(); }, patience));
    const auto screen = window->screenUnderPointer();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(window->fullScreenAppInFront(*screen));

    presenter->show();
    EXPECT_TRUE(presenter->overFullScreen());
    EXPECT_TRUE(window->overFullScreen());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stack = x11->stackedDownTo(id());
            return stack && stack->size() == 1 && stack->back().above;
        },
        patience))
        << stacking();
    shoot("over-full-screen");

    presenter->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, patience));
    EXPECT_FALSE(presenter->overFullScreen());
    EXPECT_FALSE(window->overFullScreen());
    // An ordinary window in front is no full-screen app.
    other.setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !x11->fullScreenBounds(otherId).has_value(); }, patience));
    EXPECT_FALSE(window->fullScreenAppInFront(*screen));
}

// Without a window manager the panel still shows where it is put and hides; the stacking is
// unreadable, so a press hides a panel that has the keyboard and brings forward one that has not.
TEST(PanelWindowWithoutWindowManager, ShowsAndHides)
{
    if (!qEnvironmentVariableIsSet("QUORLEN_NO_WM")) GTEST_SKIP() << "a window manager runs";
    auto x11 = X11Windows::open(QGuiApplication::platformName());
    ASSERT_TRUE(x11);
    EXPECT_FALSE(x11->hasWindowManager());
    QTemporaryDir dir;
    EventLoopTimers timers;
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(dir.filePath("settings.json")));
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("state.json"))), timers);
    PanelWindow window(x11.get());
    window.resize(380, 600);
    DockPlacement placement(window, state, *settings, timers);
    PanelPresenter presenter(window, placement, state, *settings, timers);

    presenter.show();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.geometry() == QRect(1020, 0, 380, 900); }, patience));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.onScreen());
    for (int press = 0; press < 2 && window.isVisible(); ++press) presenter.toggleHere(false);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
