/*
 * Draws a site as a two-line button with a chevron at its right edge, leaving clicks and keys to
 * QAbstractButton. The system's name is worked out once in the constructor and serves both the
 * second line and the screen reader's description. The size hint and the painting share the same
 * margins and gap, so a change to one must be made in the other.
 */
#include "Settings/SiteRow.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"
#include "Settings/SiteFields.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QFont smaller(QFont font)
{
    font.setPointSizeF(SettingsType::settings(12));
    return font;
}

}  // namespace

SiteRow::SiteRow(const HugoSite& site, QWidget* parent)
    : QAbstractButton(parent), m_system(SiteFields::systemName(site.system))
{
    setObjectName(u"siteRow"_s);
    setText(site.name);
    setAccessibleName(site.name);
    setAccessibleDescription(m_system);
    setToolTip(u"Open "_s + site.name + u"'s settings"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SiteRow::sizeHint() const
{
    // The 2 is the gap between the lines and the 8 is the 4 pixel margin above and below in
    // paintEvent. Lines of 16 and 14 pixels give a height of 40.
    const int height = fontMetrics().height() + 2 + QFontMetrics(smaller(font())).height() + 8;
    return {200, height};
}

void SiteRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = chromeColor(*this, Palette::Name::dim);
    const QRect inside = rect().adjusted(4, 4, -4, -4);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // Insetting by 0.75, half the pen's width, keeps the whole stroke inside the widget, where
        // it isn't clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int nameHeight = fontMetrics().height();
    // The 24 pixels held back on the right keep a long name, cut with an ellipsis, clear of the
    // chevron.
    painter.drawText(QRect(inside.left(), inside.top(), inside.width() - 24, nameHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, inside.width() - 24));
    painter.setPen(secondary);
    painter.setFont(smaller(font()));
    painter.drawText(QRect(inside.left(), inside.top() + nameHeight + 2, inside.width() - 24,
                           QFontMetrics(smaller(font())).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_system);
    // The chevron that says the row leads on.
    const double size = SettingsType::settings(12) * 0.5;
    // If the scaled size is 12, the half height is 6: the tip lies 3 pixels right of the centre
    // and the arms start 3 left of it, 6 above and 6 below.
    const QPointF centre(inside.right() - size, inside.center().y());
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(-size / 2, -size));
    chevron.lineTo(centre + QPointF(size / 2, 0));
    chevron.lineTo(centre + QPointF(-size / 2, size));
    painter.setPen(QPen(secondary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

}  // namespace quorlen
