#include "Panel/PanelWindow.h"

#include "Panel/Clickable.h"
#include "X11Windows.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

namespace quorlen {

namespace {

ScreenArea area(const QScreen& screen)
{
    return {QRectF(screen.geometry()), QRectF(screen.availableGeometry())};
}

// Whether text is being edited, so plain keys belong to the field.
bool editsText(const QWidget* focus)
{
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus);
}

constexpr auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The mouse events a click held for the app's activation is made of: presses and releases of
// the left and right buttons, and moves while one of them is down.
bool isDown(const QMouseEvent& event)
{
    return (event.type() == QEvent::MouseButtonPress ||
            event.type() == QEvent::MouseButtonDblClick) &&
           (event.button() == Qt::LeftButton || event.button() == Qt::RightButton);
}

bool isUp(const QMouseEvent& event)
{
    return event.type() == QEvent::MouseButtonRelease &&
           (event.button() == Qt::LeftButton || event.button() == Qt::RightButton);
}

bool isDrag(const QMouseEvent& event)
{
    return event.type() == QEvent::MouseMove &&
           (event.buttons() & (Qt::LeftButton | Qt::RightButton));
}

TimerSource& loopTimers()
{
    static EventLoopTimers timers;
    return timers;
}

}  // namespace

PanelWindow::PanelWindow(X11Windows* x11, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_x11(x11)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(200, 200);
    // Every key and mouse event of the window passes here before any view gets it.
    winId();
    windowHandle()->installEventFilter(this);
    watchDisplays();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    appDeactivated();
                else if (appActive())
                    appActivated();
            });
}

void PanelWindow::watchDisplays()
{
    for (QScreen* each : QGuiApplication::screens()) watchScreen(each);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* added) {
        watchScreen(added);
        displaysChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { displaysChanged(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { displaysChanged(); });
}

void PanelWindow::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { displaysChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { displaysChanged(); });
}

PanelWindow::~PanelWindow() = default;

std::uint32_t PanelWindow::id() const
{
    return std::uint32_t(winId());
}

QRectF PanelWindow::frame() const
{
    return QRectF(geometry());
}

void PanelWindow::setFrame(const QRectF& frame)
{
    setGeometry(frame.toRect());
}

bool PanelWindow::isKey() const
{
    return isActiveWindow();
}

std::optional<ScreenArea> PanelWindow::screen() const
{
    const QScreen* on = QWidget::screen();
    if (!on) return std::nullopt;
    return area(*on);
}

std::vector<ScreenArea> PanelWindow::screens() const
{
    std::vector<ScreenArea> result;
    for (const QScreen* each : QGuiApplication::screens()) result.push_back(area(*each));
    return result;
}

std::optional<ScreenArea> PanelWindow::screenUnderPointer() const
{
    const QScreen* under = QGuiApplication::screenAt(QCursor::pos());
    if (!under) under = QGuiApplication::primaryScreen();
    if (!under) return std::nullopt;
    return area(*under);
}

bool PanelWindow::leftButtonDown() const
{
    if (m_x11)
        if (const auto pointer = m_x11->pointer()) return pointer->leftDown;
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

void PanelWindow::setFloatsAbove(bool above)
{
    m_above = above;
    keepAbove();
}

void PanelWindow::keepAbove()
{
    // Over a full-screen window the panel stays above whatever its own setting says.
    if (m_x11) m_x11->setKeepAbove(id(), m_above || m_overFullScreen);
}

bool PanelWindow::appActive() const
{
    if (isAppActive) return isAppActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool PanelWindow::fullScreenAppInFront(const ScreenArea& screen) const
{
    if (!m_x11) return false;
    const auto active = m_x11->activeWindow();
    if (!active || *active == id()) return false;
    const auto bounds = m_x11->fullScreenBounds(*active);
    return bounds && QRectF(*bounds).contains(screen.frame);
}

void PanelWindow::setOverFullScreen(bool over)
{
    if (over == m_overFullScreen) return;
    m_overFullScreen = over;
    keepAbove();
}

std::optional<int> PanelWindow::desktop() const
{
    if (!m_x11) return std::nullopt;
    const auto shown = m_x11->currentDesktop();
    if (!shown) return std::nullopt;
    return int(*shown);
}

void PanelWindow::orderFront()
{
    if (m_x11 && !QWidget::isVisible()) {
        m_x11->setOnAllDesktops(id());
        keepAbove();
    }
    show();
    raise();
    activateWindow();
    if (m_x11) {
        m_x11->setOnAllDesktops(id());
        // Asked as the desktop's own request, which the manager does not refuse as focus
        // stealing; it also raises the panel.
        m_x11->activate(id());
    }
}

bool PanelWindow::animates() const
{
    // Without a compositor a fade does not show, and without a window manager nothing
    // vouches for moves beyond the screen's edge.
    return m_x11 && m_x11->hasWindowManager() && m_x11->hasCompositor();
}

void PanelWindow::orderOut()
{
    hide();
}

int PanelWindow::number() const
{
    return int(id());
}

std::optional<std::vector<PanelToggle::Window>> PanelWindow::onScreen() const
{
    if (!m_x11) return std::nullopt;
    const auto stacked = m_x11->stackedDownTo(id());
    if (!stacked) return std::nullopt;
    std::vector<PanelToggle::Window> windows;
    for (const auto& each : *stacked)
        windows.push_back({int(each.id), QRectF(each.bounds), each.above ? 1 : 0, each.opacity});
    return windows;
}

void PanelWindow::rememberActive()
{
    m_cameFrom.reset();
    if (!m_x11) return;
    const auto active = m_x11->activeWindow();
    if (active && *active != id()) m_cameFrom = active;
}

void PanelWindow::giveBackFocus()
{
    if (m_x11 && m_cameFrom) m_x11->activate(*m_cameFrom);
    m_cameFrom.reset();
}

void PanelWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelHandler();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    frameChanged();
}

void PanelWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameChanged();
}

bool PanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != windowHandle()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            // A replayed event was paired as it was taken from the held ones.
            if (m_replaying) return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Someone using the pointer has left the control Tab put the keyboard on: the plain
            // keys go back to the list.
            if (event->type() == QEvent::MouseButtonPress)
                if (QWidget* focus = QApplication::focusWidget();
                    focus && qobject_cast<Clickable*>(focus) && focus->window() == this)
                    focus->clearFocus();
            if (hold(*mouse)) return true;
            if (event->type() == QEvent::MouseMove) return false;
            return !m_pairing.paired(event->type(), mouse->button());
        }
        case QEvent::KeyPress:
            return routeKey(static_cast<QKeyEvent*>(event));
        default:
            return false;
    }
}

bool PanelWindow::hold(const QMouseEvent& event)
{
    if (!isDown(event) && !isUp(event) && !isDrag(event)) return false;
    if (!m_held.empty()) {
        // A release whose press is not among the held ones is dropped.
        const auto downs = std::ranges::count_if(m_held, [](const auto& e) { return isDown(*e); });
        const auto ups = std::ranges::count_if(m_held, [](const auto& e) { return isUp(*e); });
        if (isUp(event) && ups >= downs) return true;
        m_held.emplace_back(static_cast<QMouseEvent*>(event.clone()));
        return true;
    }
    if (!activatesOnClick || appActive() || !isDown(event)) return false;
    m_held.emplace_back(static_cast<QMouseEvent*>(event.clone()));
    // Ask for the keyboard; the click goes on at the activation, or half a second from now.
    activateWindow();
    if (m_x11) m_x11->activate(id());
    QPointer<PanelWindow> self(this);
    m_replayLatest =
        (m_timers ? *m_timers : loopTimers()).after(std::chrono::milliseconds(500), [self] {
            if (self) self->replay();
        });
    return true;
}

void PanelWindow::appActivated()
{
    replay();
}

void PanelWindow::replay()
{
    m_replayLatest.reset();
    if (m_held.empty()) return;
    // Taken before any is delivered: a view may open a menu and spin the event loop.
    std::vector<std::unique_ptr<QMouseEvent>> taken = std::move(m_held);
    m_held.clear();
    QPointer<PanelWindow> self(this);
    for (const auto& event : taken) {
        if (!self) return;
        if (event->type() != QEvent::MouseMove && !m_pairing.paired(event->type(), event->button()))
            continue;
        m_replaying = true;
        QCoreApplication::sendEvent(windowHandle(), event.get());
        if (self) m_replaying = false;
    }
}

bool PanelWindow::routeKey(QKeyEvent* event)
{
    const QWidget* focus = QApplication::focusWidget();
    const bool editing = editsText(focus);
    const auto mods = event->modifiers() & held;
    if (mods.testFlag(Qt::ControlModifier) && keyHandler(event)) return true;
    if (event->key() == Qt::Key_Escape) {
        // A field being edited has Escape first (it may close its own editor); one it leaves
        // comes back up to the window as the window's own key press.
        if (editing) return false;
        cancelHandler();
        return true;
    }
    // Space, Return and Enter press the control that Tab put the keyboard on.
    const bool presses = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                         event->key() == Qt::Key_Enter;
    if (presses && (mods == Qt::NoModifier || mods == Qt::AltModifier) &&
        Clickable::takesKeysNow(focus))
        return false;
    if (event->matches(QKeySequence::Copy)) {
        const auto* line = qobject_cast<const QLineEdit*>(focus);
        if (editing && (!line || line->hasSelectedText())) return false;
        if (!copyHandler()) QApplication::beep();
        return true;
    }
    if (!editing && listKeyHandler(event)) return true;
    if (editing && event->key() == Qt::Key_Down && mods == Qt::NoModifier)
        return searchDownHandler();
    return false;
}

}  // namespace quorlen
