/*
 * Draws one tab and switches the state to it when clicked. Whether it is selected is not stored
 * but read from the state each time, by painting and accessibility alike, so `tabChanged` only has
 * to ask for a repaint and announce the change. The dot is the button's own and reaches the
 * tooltip and accessible name through `describe`.
 */
#include "Panel/TabButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

TabButton::TabButton(PanelState::Tab tab, PanelState& state, bool dot, QWidget* parent)
    : Clickable(parent), m_tab(tab), m_state(state), m_dot(dot)
{
    setFixedSize(24, 28);
    setAccessibleRole(QAccessible::PageTab);
    describe();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_state.tab() != m_tab) m_state.setTab(m_tab);
    });
    // Runs in each button, since the one left behind has to repaint as well as the one now shown.
    connect(&m_state, &PanelState::tabChanged, this, [this] {
        update();
        if (!QAccessible::isActive()) return;
        QAccessible::State changed;
        // In this event a set flag means that the property changed, not that it is now true; the
        // value itself comes from `describeState`.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}

void TabButton::describeState(QAccessible::State& state) const
{
    state.selectable = true;
    state.selected = m_state.tab() == m_tab;
}

QString TabButton::title(PanelState::Tab tab)
{
    switch (tab) {
        case PanelState::Tab::today:
            return QStringLiteral("Today");
        case PanelState::Tab::tasks:
            return QStringLiteral("Tasks");
        case PanelState::Tab::posts:
            return QStringLiteral("Posts");
        case PanelState::Tab::clipboard:
            return QStringLiteral("Clipboard");
    }
    return {};
}

QString TabButton::symbol(PanelState::Tab tab)
{
    switch (tab) {
        case PanelState::Tab::today:
            return QStringLiteral("sun.max");
        case PanelState::Tab::tasks:
            return QStringLiteral("checkmark.square");
        case PanelState::Tab::posts:
            return QStringLiteral("doc.text");
        case PanelState::Tab::clipboard:
            return QStringLiteral("clipboard");
    }
    return {};
}

void TabButton::setDot(bool dot)
{
    if (m_dot == dot) return;
    m_dot = dot;
    // The wording depends on the dot, so it is renewed together with the picture.
    describe();
    update();
}

void TabButton::describe()
{
    setToolTip(m_dot ? title(m_tab) + QStringLiteral(": questions to answer") : title(m_tab));
    setAccessibleName(m_dot ? title(m_tab) + QStringLiteral(", questions to answer")
                            : title(m_tab));
}

void TabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool shown = m_state.tab() == m_tab;
    if (shown) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::controlRadius(), Metrics::controlRadius());
        painter.fillPath(back, chromeColor(*this, Palette::Name::overlay));
    }
    const QColor color =
        chromeColor(*this, (shown || hovering()) ? Palette::Name::text : Palette::Name::dim);
    // Centres a box of 14 in the 24 by 28 button: 5 at the sides, 7 above and below.
    Symbols::draw(painter, symbol(m_tab), QRectF(5, 7, 14, 14), color, 1.3);
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::terracotta));
        // Drawn after the symbol to lie on top; at width 24 it spans 16 to 21, leaving 3 to the
        // right edge.
        painter.drawEllipse(QRectF(width() - 5 - 3, 6, 5, 5));
    }
}

}  // namespace quorlen
