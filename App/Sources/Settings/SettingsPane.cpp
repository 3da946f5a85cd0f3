/*
 * Builds the frame round one settings page and keeps its heading in step with navigation. The
 * constructor sets the arrows and heading above a scroll area holding the content, then subscribes
 * to the nav's changed signal. Each change runs follow(), which asks the page callback for a name
 * and falls back to the fixed title. The content pointer must not be null, as the constructor
 * dereferences it.
 */
#include "Settings/SettingsPane.h"

#include "Panel/ChromeLook.h"
#include "Settings/BackForward.h"
#include "Settings/GroupOutlinesOverlay.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorlen {

SettingsPane::SettingsPane(const QString& title, SettingsNav& nav, Page page, QWidget* content,
                           QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_nav(nav),
      m_page(std::move(page)),
      m_arrows(new BackForward(nav, this)),
      m_header(new QLabel(this)),
      m_scroll(new QScrollArea(this)),
      m_content(content)
{
    setMinimumWidth(int(SettingsLayout{SettingsType::base()}.paneMinimumWidth()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    const int side = int(SettingsType::settings(20));
    header->setContentsMargins(side, int(SettingsType::settings(12)), side, 0);
    header->setSpacing(int(SettingsType::settings(10)));
    header->addWidget(m_arrows);
    QFont font = m_header->font();
    font.setPointSizeF(SettingsType::settings(16));
    font.setWeight(QFont::DemiBold);
    m_header->setFont(font);
    m_header->setAccessibleName(title);
    header->addWidget(m_header, 1);
    column->addLayout(header);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    // setWidget() switches the content's background fill on, so it is switched off only
    // afterwards; the other order would leave the fill on.
    content->setAutoFillBackground(false);
    // The page's rows are measured in its content, and outlined over it.
    GroupOutlinesOverlay::apply(*content);
    column->addWidget(m_scroll, 1);
    SettingsStyle::apply(*this);
    connect(&m_nav, &SettingsNav::changed, this, &SettingsPane::follow);
    // Fills the heading for the first time, without waiting for a change in the nav.
    follow();
}

QString SettingsPane::headerTitle() const
{
    return m_header->text();
}

void SettingsPane::follow()
{
    // An empty callback and a callback that returns nullopt both lead to the title.
    const QString shown = m_page ? m_page().value_or(m_title) : m_title;
    if (m_header->text() != shown) m_header->setText(shown);
}

void SettingsPane::resetView()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void SettingsPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), chromeColor(*this, Palette::Name::base));
}

}  // namespace quorlen
