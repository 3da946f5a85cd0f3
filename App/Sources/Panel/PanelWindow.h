#pragma once

#include "Panel/MousePairing.h"
#include "Shell/PanelSurface.h"
#include "TimerSource.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QScreen;

namespace quorlen {

class X11Windows;

// The panel's window: a frameless top-level window that takes the keyboard, routes a few keys
// to handlers its owner supplies, and never lets its views see a mouse release whose press
// they did not get. On X11 it stays above other windows and on every desktop through the
// window manager (not through Qt's window flags, whose change re-creates the window); without
// X11 or a window manager it still shows and hides. With `activatesOnClick`, a click on the
// panel while the app does not have the keyboard is held back, the app is activated, and the
// click (with what the mouse did meanwhile) reaches the views once it has the keyboard, or after
// half a second at the latest.
class PanelWindow final : public QWidget, public PanelSurface {
    Q_OBJECT

public:
    // `x11` may be null (no X display); it must outlive the window.
    explicit PanelWindow(X11Windows* x11, QWidget* parent = nullptr);
    ~PanelWindow() override;

    // Key equivalents (with Ctrl) first; true when handled.
    std::function<bool(QKeyEvent*)> keyHandler = [](QKeyEvent*) { return false; };
    // Escape that no text field took.
    std::function<bool()> cancelHandler = [] { return false; };
    // Ctrl+C that no text field takes; false: nothing was copied (the panel beeps).
    std::function<bool()> copyHandler = [] { return false; };
    // Keys while no text field is being edited; true: consumed.
    std::function<bool(QKeyEvent*)> listKeyHandler = [](QKeyEvent*) { return false; };
    // The Down arrow without modifiers in a text field; true: consumed.
    std::function<bool()> searchDownHandler = [] { return false; };
    // The window's frame changed (moved or resized, by anyone).
    std::function<void()> frameChanged = [] {};
    // A screen came, went or changed its size or its usable area.
    std::function<void()> displaysChanged = [] {};
    // The app lost the keyboard to another application.
    std::function<void()> appDeactivated = [] {};
    // Whether the app has the keyboard; the window system's answer unless a test says.
    std::function<bool()> isAppActive;

    bool activatesOnClick = false;
    // Where the held click's half-second wait runs; the event loop's timers unless given.
    void setTimers(TimerSource& timers) { m_timers = &timers; }
    // The app got the keyboard: a held click reaches the views now.
    void appActivated();
    // Mouse events held back for the app's activation, in order.
    qsizetype heldEvents() const { return qsizetype(m_held.size()); }

    // PanelSurface
    QRectF frame() const override;
    void setFrame(const QRectF& frame) override;
    bool isVisible() const override { return QWidget::isVisible(); }
    bool isKey() const override;
    std::optional<ScreenArea> screen() const override;
    std::vector<ScreenArea> screens() const override;
    std::optional<ScreenArea> screenUnderPointer() const override;
    bool leftButtonDown() const override;
    void setFloatsAbove(bool above) override;
    void orderFront() override;
    void orderOut() override;
    void setAlpha(double alpha) override { setWindowOpacity(alpha); }
    bool animates() const override;
    int number() const override;
    std::optional<std::vector<PanelToggle::Window>> onScreen() const override;
    void rememberActive() override;
    void giveBackFocus() override;
    bool appActive() const override;
    bool fullScreenAppInFront(const ScreenArea& screen) const override;
    void setOverFullScreen(bool over) override;
    bool overFullScreen() const { return m_overFullScreen; }
    std::optional<int> desktop() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool routeKey(QKeyEvent* event);
    // True when the mouse event is taken out of normal delivery (held, or dropped).
    bool hold(const QMouseEvent& event);
    void replay();
    void keepAbove();
    void watchDisplays();
    void watchScreen(QScreen* screen);
    std::uint32_t id() const;

    X11Windows* m_x11;
    MousePairing m_pairing;
    bool m_above = false;
    bool m_overFullScreen = false;
    std::optional<std::uint32_t> m_cameFrom;
    TimerSource* m_timers = nullptr;
    std::vector<std::unique_ptr<QMouseEvent>> m_held;
    std::unique_ptr<TimerSource::Pending> m_replayLatest;
    bool m_replaying = false;
};

}  // namespace quorlen
