/*
 * Provides a small icon button that runs a given action when clicked. The constructor sets the
 * name, tooltip and fixed size policy, the enter and leave events keep a hover flag and ask for a
 * repaint, and painting combines that flag with the keyboard focus to choose between the plain and
 * the lit look.
 */
#include "Settings/RowIcon.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"
#include "Settings/SymbolMark.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

RowIcon::RowIcon(const QString& symbol, const QString& label, const QString& help,
                 std::optional<QString> tooltip, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setAccessibleName(label);
    setToolTip(tip(label, help, tooltip));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The lambda takes over the action, which therefore lives as long as this connection; the
    // checked state that the signal carries is dropped.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QString RowIcon::tip(const QString& label, const QString& help,
                     const std::optional<QString>& tooltip)
{
    // A tooltip that is given but empty still wins over the label and help.
    if (tooltip) return *tooltip;
    return label + u": "_s + help;
}

QSize RowIcon::sizeHint() const
{
    const int side = int(SettingsType::settings(24));
    return {side, side};
}

void RowIcon::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RowIcon::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RowIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Focus lights the button just as the pointer does, so keyboard users can see where they are.
    const bool lit = m_hovering || hasFocus();
    if (lit) {
        QPainterPath back;
        back.addRoundedRect(box, 5, 5);
        painter.fillPath(back, chromeColor(*this, Palette::Name::overlay));
    }
    const double symbol = SettingsType::settings(13);
    // Centres the symbol: a box of 24 and a symbol of 13 leave 5.5 on each side.
    const QRectF inner((box.width() - symbol) / 2, (box.height() - symbol) / 2, symbol, symbol);
    SymbolMark::draw(painter, m_symbol, inner,
                     chromeColor(*this, lit ? Palette::Name::text : Palette::Name::dim));
}

}  // namespace quorlen
