/*
 * Paints the folder symbol in a fixed-size widget, centred and in the dim colour, and for a link
 * lays a small arrow badge over its corner. Whether it is a link is set once, at construction, and
 * decides the accessible name as well as the badge.
 */
#include "Settings/FolderGlyph.h"

#include "Panel/ChromeLook.h"
#include "Panel/Symbols.h"
#include "Settings/SettingsType.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

FolderGlyph::FolderGlyph(bool link, QWidget* parent) : QWidget(parent), m_link(link)
{
    setAccessibleName(link ? u"Symlinked folder"_s : u"Folder"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FolderGlyph::sizeHint() const
{
    return {int(SettingsType::settings(20)), int(SettingsType::settings(18))};
}

void FolderGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = SettingsType::settings(15);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor colour = chromeColor(*this, Palette::Name::dim);
    Symbols::draw(painter, u"folder"_s, box, colour);
    if (!m_link) return;
    // The badge: an arrow turning down and right, at the bottom trailing corner.
    const double badge = SettingsType::settings(8);
    const QRectF corner(box.right() - badge + 2, box.bottom() - badge + 1, badge, badge);
    // Clears a patch one pixel larger than the badge in the window colour, so that the arrow
    // doesn't run into the folder's lines.
    painter.fillRect(corner.adjusted(-1, -1, 1, 1), palette().color(QPalette::Window));
    QPen pen(colour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QPainterPath arrow;
    arrow.moveTo(corner.left() + 1, corner.top());
    arrow.lineTo(corner.left() + 1, corner.center().y());
    arrow.lineTo(corner.right(), corner.center().y());
    // The arrow's head: two strokes that meet where the shaft ends, at the middle of the right
    // edge.
    arrow.moveTo(corner.right() - badge / 3, corner.top() + badge / 6);
    arrow.lineTo(corner.right(), corner.center().y());
    arrow.lineTo(corner.right() - badge / 3, corner.bottom() - badge / 6);
    painter.drawPath(arrow);
}

}  // namespace quorlen
