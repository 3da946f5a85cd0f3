/*
 * Extends QAbstractButton with two states of its own: whether the pointer is over the control, and
 * whether the keyboard was brought to it on purpose. Enter and Leave events set the first, which
 * hovering() combines with hoverable(). The focus reason sets the second, which decides the focus
 * ring and the answer of takesKeysNow. Key and mouse presses both end in the clicked signal, so an
 * owner needs to connect only to that.
 */
#include "Panel/Clickable.h"

#include "Panel/ClickableAccessible.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorlen {

Clickable::Clickable(QWidget* parent, Form form) : QAbstractButton(parent)
{
    // Called for each control but effective once; here it is in place before assistive technology
    // can ask about the first one.
    ClickableAccessible::install();
    if (form == Form::view) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setBackgroundRole(QPalette::NoRole);
        setForegroundRole(QPalette::NoRole);
    }
    setAttribute(Qt::WA_Hover, true);
    // Tab reaches every control; a click leaves the keyboard where it was, so the list keys
    // keep acting on the selected row after a click on a button.
    setFocusPolicy(Qt::TabFocus);
}

QString Clickable::spokenName() const
{
    if (!accessibleName().isEmpty()) return accessibleName();
    QString shown = text();
    // Takes out the mnemonic mark, so "&Open" is spoken as "Open".
    shown.remove(u'&');
    if (!shown.isEmpty()) return shown;
    return toolTip();
}

void Clickable::setAccessibleChecked(std::optional<bool> checked)
{
    if (m_checked == checked) return;
    // No state and unchecked count as the same for the event: going from none to false is silent,
    // from none to true is announced.
    const bool had = m_checked.value_or(false);
    m_checked = checked;
    if (had != checked.value_or(false) && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

std::optional<bool> Clickable::accessibleChecked() const
{
    if (m_checked) return m_checked;
    if (isCheckable()) return isChecked();
    return std::nullopt;
}

bool Clickable::takesKeysNow(const QWidget* focus)
{
    const auto* clickable = qobject_cast<const Clickable*>(focus);
    return clickable && clickable->isEnabled() && clickable->keyboardFocused() &&
           clickable->takesActivationKeys();
}

void Clickable::endHover()
{
    setPointerOver(false);
}

void Clickable::setPointerOver(bool over)
{
    if (m_pointerOver == over) return;
    // hovering() also depends on hoverable(), so the pointer can come or go without a visible
    // change; then there is no repaint and no hoverChanged().
    const bool was = hovering();
    m_pointerOver = over;
    if (was == hovering()) return;
    update();
    hoverChanged();
}

bool Clickable::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::Enter:
            setPointerOver(true);
            break;
        case QEvent::Leave:
            setPointerOver(false);
            break;
        default:
            break;
    }
    const bool handled = QAbstractButton::event(event);
    // The subclass has painted inside the base call by now, so the ring lands on top of its
    // drawing.
    if (event->type() == QEvent::Paint && keyboardFocused()) paintFocusRing();
    return handled;
}

void Clickable::paintFocusRing()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor ring = Palette::sage(Look::of(palette(), false));
    ring.setAlphaF(0.8f);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width of 1.5 on each side, so the stroke is not cut off at the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // Never more than half the shorter side: a control 10 high has bounds 8.5 high and a radius of
    // at most 4.25.
    const qreal radius =
        std::min<qreal>(Metrics::buttonRadius(), std::min(bounds.width(), bounds.height()) / 2);
    painter.drawRoundedRect(bounds, radius, radius);
}

void Clickable::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries the keypad modifier, which must not count as a modifier here. A
    // held key does not click again, since repeats go to the base.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Clickable::focusInEvent(QFocusEvent* event)
{
    switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
            // The window came back (the flag stays as it was), or gave the first control the
            // keyboard on becoming active, which no one asked for.
            break;
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:
            m_keyboard = false;
            break;
        default:
            m_keyboard = true;
            break;
    }
    QAbstractButton::focusInEvent(event);
    update();
}

void Clickable::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus along with the window keeps the flag, so the ring is there again when the
    // window comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboard = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void Clickable::mousePressEvent(QMouseEvent* event)
{
    if (!m_actsOnPress) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // Other buttons, and presses outside the hit area, are ignored so that the parent can have
    // them.
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    // click() presses and releases in one go, so the real release later finds no press pending and
    // does not click a second time.
    click();
}

}  // namespace quorlen
