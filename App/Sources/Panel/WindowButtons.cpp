/*
 * Draws two round buttons and passes their clicks to two callbacks, either of which may be empty.
 * Both discs ask the owning widget through lit() how to paint themselves, so they change together.
 * That answer depends on the pointer being over the widget and on the window being active; enter
 * and leave events, an event filter on the window and changeEvent cause the repaints. The
 * modifiers held at a press are stored in the disc and read when the click arrives.
 */
#include "Panel/WindowButtons.h"

#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Panel/Symbols.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int side = 12;

// One light: a disc in its colour while lit, with its mark while hovered; a grey disc
// otherwise.
class Light final : public Clickable {
public:
    // The owner doubles as the parent widget, which Qt takes as a non-const pointer, hence the
    // cast.
    Light(QColor colour, QString mark, const WindowButtons& owner)
        : Clickable(const_cast<WindowButtons*>(&owner)),
          m_colour(colour),
          m_mark(std::move(mark)),
          m_owner(owner)
    {
        setFixedSize(side, side);
    }

    Qt::KeyboardModifiers pressedWith() const { return m_modifiers; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Stored before the base class sees the event, so the slot on clicked finds the modifiers
        // of this press.
        m_modifiers = event->modifiers();
        Clickable::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        m_modifiers = event->modifiers();
        Clickable::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        Clickable::changeEvent(event);
        if (event->type() == QEvent::ActivationChange) update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With a side of 12, d is 11 and the oval runs from 0.75 to 11.25, which leaves room for
        // the half-pixel rim inside the widget.
        const double d = std::min(width(), height()) - 1;
        const QRectF oval =
            QRectF(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d))
                .adjusted(0.25, 0.25, -0.25, -0.25);
        if (m_owner.lit()) {
            painter.setPen(QPen(m_colour.darker(120), 0.5));
            painter.setBrush(m_colour);
            painter.drawEllipse(oval);
            if (hovering())
                Symbols::draw(painter, m_mark, oval.adjusted(2.5, 2.5, -2.5, -2.5),
                              Palette::lightMark(), 1.8);
            return;
        }
        const Look look = chromeLook(*this);
        painter.setPen(QPen(Palette::idleLightRim(look), 0.5));
        painter.setBrush(Palette::idleLight(look));
        painter.drawEllipse(oval);
    }

private:
    QColor m_colour;
    QString m_mark;
    const WindowButtons& m_owner;
    Qt::KeyboardModifiers m_modifiers;
};

}  // namespace

WindowButtons::WindowButtons(std::function<void()> hide,
                             std::function<void(bool fullHeight)> floatOrDock, QWidget* parent)
    : QWidget(parent)
{
    auto* close = new Light(Palette::closeLight(), u"xmark"_s, *this);
    auto* zoom = new Light(Palette::zoomLight(), u"plus"_s, *this);
    m_close = close;
    m_zoom = zoom;
    close->setToolTip(PlatformWording::hint(u"Hide Panel"_s, Qt::Key_W, Qt::ControlModifier));
    close->setAccessibleName(u"Hide Panel"_s);
    close->move(0, 0);
    zoom->move(side + 6, 0);
    setFixedSize(2 * side + 6, std::max(16, side));
    // Needs the fixed size set above: the height is 16 by now, so the 12-pixel discs sit 2 pixels
    // from the top.
    close->move(0, (height() - side) / 2);
    zoom->move(side + 6, (height() - side) / 2);
    connect(close, &QAbstractButton::clicked, this, [hide = std::move(hide)] {
        if (hide) hide();
    });
    connect(zoom, &QAbstractButton::clicked, this, [zoom, floatOrDock = std::move(floatOrDock)] {
        if (floatOrDock) floatOrDock(zoom->pressedWith().testFlag(Qt::AltModifier));
    });
    update(false, true);
}

QString WindowButtons::zoomText(bool floating, bool docks)
{
    // docks is tested first: without it the text is the same whether or not the panel floats.
    if (!docks) return u"Full Height"_s;
    return floating ? u"Dock Panel"_s : u"Float Panel"_s;
}

// This overload hides QWidget::update(), so repaints of the whole widget have to be asked for with
// the class name in front.
void WindowButtons::update(bool floating, bool docks)
{
    m_zoom->setToolTip(zoomText(floating, docks));
    m_zoom->setAccessibleName(zoomText(floating, docks));
}

bool WindowButtons::lit() const
{
    // Hovering counts for the whole widget, so the gap between the discs lights them too, even in
    // an inactive window.
    return m_hovering || isActiveWindow();
}

void WindowButtons::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    QWidget::update();
}

void WindowButtons::leaveEvent(QEvent*)
{
    m_hovering = false;
    QWidget::update();
}

void WindowButtons::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's activation, not every widget's, tells when the panel has the keyboard.
    if (m_watched != window()) {
        // A widget can be shown again under another window; the filter then moves along, so that
        // the old window's events no longer reach it.
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
    }
}

bool WindowButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        QWidget::update();
    // The event is only observed, never swallowed here, so the window still handles its own
    // activation.
    return QWidget::eventFilter(watched, event);
}

void WindowButtons::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange) {
        m_close->update();
        m_zoom->update();
    }
}

}  // namespace quorlen
