/*
 * Paints the welcome's boxes and gives each a column for its rows. The kind is fixed at
 * construction and used twice: the constructor picks margins and spacing from it, and paintEvent
 * picks the outline and fill. Callers fill the box through column(). The highlight is the one part
 * that changes later, and it shows only on the folder box.
 */
#include "Welcome/WelcomePanel.h"

#include "Cards/DashedCard.h"
#include "Panel/ChromeLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// Every kind is drawn with this corner radius, in pixels.
constexpr double radius = 12;

}  // namespace

WelcomePanel::WelcomePanel(Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_column(new QVBoxLayout(this))
{
    switch (kind) {
        case Kind::card:
            m_column->setContentsMargins(12, 12, 12, 12);
            m_column->setSpacing(10);
            break;
        case Kind::folderBox:
            m_column->setContentsMargins(12, 12, 12, 12);
            m_column->setSpacing(8);
            break;
        case Kind::offer:
            m_column->setContentsMargins(12, 10, 12, 10);
            m_column->setSpacing(6);
            break;
        case Kind::tip:
            // The card is drawn 2 points in, leaving room for its glow.
            m_column->setContentsMargins(14, 14, 14, 14);
            m_column->setSpacing(12);
            break;
    }
}

void WelcomePanel::setHighlighted(bool on)
{
    // Drag events repeat while the pointer moves, so an unchanged state asks for no repaint.
    if (m_highlighted == on) return;
    m_highlighted = on;
    update();
}

void WelcomePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps a line of width 1 wholly inside the widget: at 100 by 40
    // the outline runs from 0.5 to 99.5 and from 0.5 to 39.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_kind) {
        case Kind::card:
            painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
            painter.setBrush(chromeColor(*this, Palette::Name::surface));
            painter.drawRoundedRect(box, radius, radius);
            break;
        case Kind::folderBox: {
            QColor colour =
                chromeColor(*this, m_highlighted ? Palette::Name::sage : Palette::Name::faint);
            if (!m_highlighted) colour.setAlphaF(colour.alphaF() * 0.6);
            QPen pen(colour, 1);
            // Dashes are measured in pen widths, so at width 1 they are 5 long with gaps of 4; a
            // thicker pen would stretch both.
            pen.setDashPattern({5, 4});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, radius, radius);
            break;
        }
        case Kind::offer: {
            QColor colour = chromeColor(*this, Palette::Name::sage);
            colour.setAlphaF(colour.alphaF() * 0.5);
            DashedCard::draw(painter, QRectF(rect()), radius, colour);
            break;
        }
        case Kind::tip: {
            QColor amber = chromeColor(*this, Palette::Name::amber);
            // A soft glow: a few widening strokes fading outwards.
            for (int ring = 4; ring >= 1; --ring) {
                QColor glow = amber;
                glow.setAlphaF(0.18 / ring);
                painter.setPen(QPen(glow, ring * 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius, radius);
            }
            // The card itself is painted last, so its fill lies over the inner halves of the glow
            // strokes and its border over their middle.
            amber.setAlphaF(0.7);
            painter.setPen(QPen(amber, 1.5));
            painter.setBrush(chromeColor(*this, Palette::Name::raised));
            painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius, radius);
            break;
        }
    }
}

}  // namespace quorlen
