/*
 * Shows one pane as a sidebar button that takes its look from SettingsNav. A click only asks the
 * nav to open the pane; the nav's changed signal then runs follow, which works out selection, ink
 * and opacity afresh. The nav is held by reference and must outlive the row.
 */
#include "Settings/PaneRow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Palette.h"
#include "Settings/PaneIcon.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsSearch.h"
#include "Settings/SettingsType.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quorlen {

PaneRow::PaneRow(SettingsTab tab, SettingsNav& nav, QWidget* parent)
    : QAbstractButton(parent),
      m_tab(tab),
      m_nav(nav),
      m_icon(new PaneIcon(tab, 26, this)),
      m_title(new QLabel(SettingsTabs::title(tab), this)),
      m_fade(new QGraphicsOpacityEffect(this))
{
    // The label child draws the title, since paintEvent never draws the button's own text.
    setText(SettingsTabs::title(tab));
    setAccessibleName(SettingsTabs::title(tab));
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setFixedHeight(int(SettingsType::settings(38)));
    auto* line = new QHBoxLayout(this);
    const int side = int(SettingsType::settings(6));
    line->setContentsMargins(side, 0, side, 0);
    line->setSpacing(int(SettingsType::settings(10)));
    line->addWidget(m_icon);
    line->addWidget(m_title, 1);
    QFont font = m_title->font();
    font.setPointSizeF(SettingsType::settings(14));
    m_title->setFont(font);
    m_fade->setOpacity(1);
    // The effect covers the row with its children, so one opacity dims the icon, title and
    // background together.
    setGraphicsEffect(m_fade);
    connect(this, &QAbstractButton::clicked, this, [this] { m_nav.open(m_tab); });
    connect(&m_nav, &SettingsNav::changed, this, &PaneRow::follow);
    // Sets the first look, as changed reports only later moves.
    follow();
}

double PaneRow::opacity() const
{
    return m_fade->opacity();
}

void PaneRow::follow()
{
    // While a search runs no row is selected, not even that of the current pane.
    m_selected = !m_nav.searching() && m_nav.current().pane == m_tab;
    m_icon->setSelected(m_selected);
    const QColor ink = m_selected ? Palette::onAccent() : chromeColor(*this, Palette::Name::text);
    QPalette colours = m_title->palette();
    colours.setColor(QPalette::WindowText, ink);
    m_title->setPalette(colours);
    m_fade->setOpacity(m_nav.searching() ? SettingsSearch::rowOpacity(m_tab, m_nav.query()) : 1);
    setChecked(m_selected);
    update();
}

void PaneRow::paintEvent(QPaintEvent*)
{
    // Only the accent background is painted here; the icon and the label are child widgets and
    // draw above it.
    if (!m_selected) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chromeColor(*this, Palette::Name::sage));
    const double radius = SettingsType::settings(8);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace quorlen
