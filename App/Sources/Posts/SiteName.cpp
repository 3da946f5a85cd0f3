/*
 * Draws a site's name as a button whose click depends on a scope flag fixed at construction: it
 * either narrows the tab to the site or opens the live address. The method clickable is the one
 * test behind the cursor, the accessible role and the underline. Both the pointer and the keyboard
 * reach the same menu through showMenu.
 */
#include "Posts/SiteName.h"

#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Posts/SiteMenu.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

SiteName::SiteName(const HugoSite& site, PostsController& posts, PanelState& state, bool inScope,
                   QWidget* parent)
    : Clickable(parent), m_site(site), m_posts(posts), m_state(state), m_inScope(inScope)
{
    setObjectName(u"siteName"_s);
    setText(site.name);
    setAccessibleName(site.name);
    setFont(Typeface::sized(13, QFont::DemiBold));
    // In scope and without a live address there is no tooltip, because a click does nothing.
    if (!inScope)
        setToolTip(u"Show every post"_s);
    else if (site.baseURL)
        setToolTip(u"Open "_s + site.baseURL->toString(QUrl::FullyEncoded));
    setAccessibleRole(clickable() ? QAccessible::Button : QAccessible::StaticText);
    if (clickable()) setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &SiteName::act);
}

bool SiteName::clickable() const
{
    return !m_inScope || m_site.baseURL.has_value();
}

void SiteName::act()
{
    if (!m_inScope) {
        m_state.setScope(m_site.name);
        return;
    }
    // In scope without an address, or when the system offers no way to open one, the click is
    // ignored.
    if (m_site.baseURL && m_posts.system().openURL) m_posts.system().openURL(*m_site.baseURL, true);
}

std::unique_ptr<QMenu> SiteName::menu() const
{
    return SiteMenu::make(m_site, m_posts, m_state);
}

void SiteName::showMenu(const QPoint& at)
{
    // Each call builds a new menu and passes its ownership on to the popup.
    PopupMenu::show(menu(), at);
}

void SiteName::contextMenuEvent(QContextMenuEvent* event)
{
    showMenu(event->globalPos());
    event->accept();
}

void SiteName::keyPressEvent(QKeyEvent* event)
{
    // Shift has to be the only modifier with F10; other combinations go on to the base class like
    // the remaining keys.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // A key press has no pointer position, so the menu opens at the name's lower left corner.
        showMenu(mapToGlobal(rect().bottomLeft()));
        event->accept();
        return;
    }
    Clickable::keyPressEvent(event);
}

QSize SiteName::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The extra 2 pixels are the 1 pixel margin that paintEvent keeps on each side. Rounding up
    // keeps the name from being elided at this size: a text 80.3 wide asks for 83 and gets 81 to
    // draw in.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 2,
                 int(std::ceil(metrics.height())) + 2);
}

QSize SiteName::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    // The name can shrink until just the ellipsis fits.
    return QSize(int(std::ceil(metrics.horizontalAdvance(u"…"_s))) + 2,
                 int(std::ceil(metrics.height())) + 2);
}

void SiteName::paintEvent(QPaintEvent* event)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width() - 2);
    const QRectF box(1, 1, width() - 2, metrics.height());
    painter.setPen(Palette::text(look));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (underlined()) {
        // The line is placed from the baseline, which lies one ascent below the top of the box,
        // and below it runs only as wide as the elided text.
        const double y = box.top() + metrics.ascent() + metrics.underlinePos();
        painter.setPen(QPen(Palette::faint(look), std::max(1.0, metrics.lineWidth())));
        painter.drawLine(QPointF(box.left(), y),
                         QPointF(box.left() + metrics.horizontalAdvance(shown), y));
    }
    Clickable::paintEvent(event);
}

}  // namespace quorlen
