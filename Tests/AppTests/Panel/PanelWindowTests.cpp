#include "Panel/BarButton.h"
#include "Panel/PanelStateFixture.h"
#include "Panel/PanelWindow.h"
#include "Rows/GrowingField.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelPresenter.h"
#include "X11Windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Offscreen there is no X11 and no window manager: the panel still shows, places and hides.
class PanelWindowTest : public support::PanelStateTest {
protected:
    void SetUp() override
    {
        make();
        window.resize(380, 600);
        placement = std::make_unique<DockPlacement>(window, *m_state, *m_settings, m_timers);
        window.frameChanged = [this] { placement->frameChanged(); };
        presenter =
            std::make_unique<PanelPresenter>(window, *placement, *m_state, *m_settings, m_timers);
    }

    std::unique_ptr<X11Windows> x11 = X11Windows::open(QGuiApplication::platformName());
    PanelWindow window{x11.get()};
    std::unique_ptr<DockPlacement> placement;
    std::unique_ptr<PanelPresenter> presenter;
};

TEST_F(PanelWindowTest, ShowsDockedAndHidesWithoutAWindowSystem)
{
    EXPECT_FALSE(x11);
    presenter->show();
    EXPECT_TRUE(window.isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.geometry(), QRect(area.right() + 1 - 380, area.top(), 380, area.height()));
    EXPECT_FALSE(window.onScreen());
    // Without the stacking, a press on a panel without the keyboard brings it forward, and the
    // next one hides it.
    presenter->toggleHere(false);
    EXPECT_TRUE(window.isVisible());
    presenter->toggleHere(false);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PanelWindowTest, KeysGoToTheirHandlers)
{
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    int list = 0, down = 0, cancel = 0;
    window.listKeyHandler = [&](QKeyEvent*) { return ++list, true; };
    window.searchDownHandler = [&] { return ++down, true; };
    window.cancelHandler = [&] { return ++cancel, true; };
    presenter->show();
    QWindow* handle = window.windowHandle();

    window.setFocus();
    QTest::keyClick(handle, Qt::Key_J);
    EXPECT_EQ(list, 1);

    field->setFocus();
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(handle, Qt::Key_J);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(list, 1);
    EXPECT_EQ(field->text(), "j");
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_EQ(cancel, 1);
}

// A field that closes its own editor on Escape gets it before the window; one that leaves it
// passes it on to the window's cancel.
TEST_F(PanelWindowTest, AFieldBeingEditedHasEscapeFirst)
{
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new GrowingField;
    auto* plain = new QLineEdit;
    layout->addWidget(editor);
    layout->addWidget(plain);
    int closed = 0, cancel = 0;
    editor->onCancel = [&] { ++closed; };
    window.cancelHandler = [&] { return ++cancel, true; };
    presenter->show();
    QWindow* handle = window.windowHandle();

    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(cancel, 0);

    plain->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), plain);
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(cancel, 1);
}

TEST_F(PanelWindowTest, AReleaseWhosePressWentElsewhereNeverReachesTheViews)
{
    int releases = 0;
    struct Counter : QWidget {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void mouseReleaseEvent(QMouseEvent*) override { ++*count; }
    };
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new Counter(&releases));
    presenter->show();
    QWindow* handle = window.windowHandle();
    const QPoint at(100, 100);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(releases, 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(releases, 1);
}

// Tab puts the keyboard on a button, and then Space and Return press it instead of acting on
// the list; once the pointer is used again, they go back to the list.
TEST_F(PanelWindowTest, SpaceAndReturnPressTheButtonTabReachedUntilThePointerMoves)
{
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    int pressed = 0;
    auto* button = new BarButton({.symbol = "flag", .title = "Top"}, [&] { ++pressed; });
    layout->addWidget(field);
    layout->addWidget(button);
    QStringList listed;
    window.listKeyHandler = [&](QKeyEvent* event) { return listed << event->text(), true; };
    presenter->show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow* handle = window.windowHandle();

    field->setFocus();
    QTest::keyClick(handle, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(handle, Qt::Key_Space);
    QTest::keyClick(handle, Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
    QTest::keyClick(handle, Qt::Key_S);  // a list key that presses nothing still goes to the list
    EXPECT_EQ(listed, QStringList{"s"});

    // A click anywhere gives the plain keys back to the list; a click never takes the keyboard.
    QTest::mouseClick(handle, Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(pressed, 3);
    EXPECT_NE(QApplication::focusWidget(), button);
    QTest::keyClick(handle, Qt::Key_Space);
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(listed, (QStringList{"s", " "}));
}

// Counts what reaches a view of the panel.
struct MouseCounter : QWidget {
    QStringList seen;
    void mousePressEvent(QMouseEvent* event) override
    {
        seen << (event->button() == Qt::RightButton ? "right down" : "down");
    }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (seen.isEmpty() || seen.back() != "drag") seen << "drag";
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        seen << (event->button() == Qt::RightButton ? "right up" : "up");
    }
};

TEST_F(PanelWindowTest, AFirstClickWhileTheAppIsInactiveWaitsForTheActivation)
{
    using namespace std::chrono_literals;
    bool active = false;
    window.isAppActive = [&] { return active; };
    window.setTimers(m_timers);
    auto* counter = new MouseCounter;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(counter);
    presenter->show();
    QWindow* handle = window.windowHandle();
    const QPoint at(100, 100);

    // Without the switch, the click is delivered at once.
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(counter->seen, (QStringList{"down", "up"}));
    counter->seen.clear();

    window.activatesOnClick = true;
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_TRUE(counter->seen.isEmpty());
    EXPECT_EQ(window.heldEvents(), 2);
    // The app gets the keyboard: the click goes on, once.
    active = true;
    window.appActivated();
    EXPECT_EQ(counter->seen, (QStringList{"down", "up"}));
    EXPECT_EQ(window.heldEvents(), 0);
    m_timers.advance(600ms);
    EXPECT_EQ(counter->seen.size(), 2);
    counter->seen.clear();

    // A right press and a drag are held like a left click; if the app never comes forward,
    // half a second later they are delivered all the same.
    active = false;
    QTest::mousePress(handle, Qt::RightButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(5, 5));
    QTest::mouseRelease(handle, Qt::RightButton, {}, at + QPoint(5, 5));
    EXPECT_TRUE(counter->seen.isEmpty());
    m_timers.advance(400ms);
    EXPECT_TRUE(counter->seen.isEmpty());
    m_timers.advance(100ms);
    EXPECT_EQ(counter->seen.first(), "right down");
    EXPECT_EQ(counter->seen.last(), "right up");
    counter->seen.clear();

    // With the app active a click is never held.
    active = true;
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(counter->seen, (QStringList{"down", "up"}));
}

TEST_F(PanelWindowTest, AHeldReleaseWithoutItsPressIsDropped)
{
    bool active = false;
    window.isAppActive = [&] { return active; };
    window.setTimers(m_timers);
    window.activatesOnClick = true;
    auto* counter = new MouseCounter;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(counter);
    presenter->show();
    QWindow* handle = window.windowHandle();
    const QPoint at(100, 100);
    // Two presses and one release held; another release is kept, a third dropped.
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mousePress(handle, Qt::RightButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(handle, Qt::RightButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(window.heldEvents(), 4);
    active = true;
    window.appActivated();
    EXPECT_EQ(counter->seen, (QStringList{"down", "right down", "up", "right up"}));
}

}  // namespace
