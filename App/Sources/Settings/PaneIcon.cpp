/*
 * Paints a pane's symbol on a tinted rounded square whose side is fixed when the widget is made.
 * Two static lookups map the tab to a symbol name and a palette colour, and paintEvent resolves
 * both at paint time. The selected flag changes only the colours, and setSelected asks for a
 * repaint when it flips.
 */
#include "Settings/PaneIcon.h"

#include "Panel/ChromeLook.h"
#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsType.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

PaneIcon::PaneIcon(SettingsTab tab, double size, QWidget* parent) : QWidget(parent), m_tab(tab)
{
    const int side = int(SettingsLayout{SettingsType::base()}.paneIcon(size).side);
    setFixedSize(side, side);
    // Clicks pass through to the widget beneath, so a press on the icon inside a PaneRow still
    // counts as a press on the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaneIcon::setSelected(bool selected)
{
    // PaneRow calls this on each change of the navigation, so an unchanged state returns before
    // asking for a repaint.
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

QString PaneIcon::symbol(SettingsTab tab)
{
    switch (tab) {
        case SettingsTab::general:
            return u"gearshape"_s;
        case SettingsTab::appearance:
            return u"circle.lefthalf.filled"_s;
        case SettingsTab::folders:
            return u"folder"_s;
        case SettingsTab::openIn:
            return u"arrow.up.forward.app"_s;
        case SettingsTab::integrations:
            return u"puzzlepiece.extension"_s;
        case SettingsTab::tasks:
            return u"checklist"_s;
        case SettingsTab::hugoSites:
            return u"globe"_s;
        case SettingsTab::clipboard:
            return u"clipboard"_s;
        case SettingsTab::advanced:
            return u"slider.horizontal.3"_s;
    }
    // The switch has no default case, which lets a compiler warn when a new tab is missing here. A
    // value outside the enumerators gets an empty name.
    return {};
}

Palette::Name PaneIcon::colour(SettingsTab tab)
{
    switch (tab) {
        case SettingsTab::general:
            return Palette::Name::dim;
        case SettingsTab::appearance:
            return Palette::Name::clay;
        case SettingsTab::folders:
            return Palette::Name::sage;
        case SettingsTab::openIn:
            return Palette::Name::leaf;
        case SettingsTab::integrations:
            return Palette::Name::sage;
        case SettingsTab::tasks:
            return Palette::Name::moss;
        case SettingsTab::hugoSites:
            return Palette::Name::oak;
        case SettingsTab::clipboard:
            return Palette::Name::amber;
        case SettingsTab::advanced:
            return Palette::Name::dim;
    }
    return Palette::Name::dim;
}

void PaneIcon::paintEvent(QPaintEvent*)
{
    const double side = width();
    // The class name is needed: the local variable is already in scope in its own initializer and
    // hides the static method.
    const QColor colour = chromeColor(*this, PaneIcon::colour(m_tab));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_selected ? Palette::onAccent() : colour;
    fill.setAlphaF(m_selected ? 0.24f : 0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The proportions follow the side. At 26 the corner radius is 6.76, the glyph is 14.04 wide,
    // and (26 - 14.04) / 2 leaves 5.98 around it.
    const double radius = 0.26 * side;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const QColor ink = m_selected ? Palette::onAccent() : colour;
    const double glyph = 0.54 * side;
    const QRectF box((side - glyph) / 2, (side - glyph) / 2, glyph, glyph);
    Symbols::draw(painter, symbol(m_tab), box, ink, 1.6);
}

}  // namespace quorlen
