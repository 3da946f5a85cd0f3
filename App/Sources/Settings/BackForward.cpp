/*
 * Draws a pill that holds the two arrow buttons of the settings header. Clicks go straight to
 * SettingsNav, and its changed signal brings control back to follow(), which enables and colours
 * the arrows; no copy of the navigation state is kept here. The navigation object is held by
 * reference and must outlive the widget.
 */
#include "Settings/BackForward.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Settings/KeyText.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QToolButton* arrow(const QString& text, const QString& help, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(help);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    // Without focus on click, pressing an arrow leaves the keyboard focus where it was, for
    // example in a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(int(SettingsType::settings(30)), int(SettingsType::settings(26)));
    QFont font = button->font();
    font.setPointSizeF(SettingsType::settings(12));
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    return button;
}

}  // namespace

BackForward::BackForward(SettingsNav& nav, QWidget* parent)
    : QWidget(parent),
      m_nav(nav),
      m_back(arrow(u"‹"_s, KeyText::withKey(u"Back"_s, u"["_s), u"Back"_s, this)),
      m_forward(arrow(u"›"_s, KeyText::withKey(u"Forward"_s, u"]"_s), u"Forward"_s, this))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::scaled(1));
    line->addWidget(m_back);
    line->addWidget(m_forward);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_back, &QToolButton::clicked, &m_nav, &SettingsNav::back);
    connect(m_forward, &QToolButton::clicked, &m_nav, &SettingsNav::forward);
    connect(&m_nav, &SettingsNav::changed, this, &BackForward::follow);
    follow();
}

// Sets the enabled state first, because the colour is chosen from it. The colour is set for all
// palette groups, so a disabled arrow shows the faint colour instead of the style's own grey.
void BackForward::follow()
{
    m_back->setEnabled(m_nav.canGoBack());
    m_forward->setEnabled(m_nav.canGoForward());
    for (QToolButton* button : {m_back, m_forward}) {
        QPalette colours = button->palette();
        colours.setColor(
            QPalette::ButtonText,
            chromeColor(*this, button->isEnabled() ? Palette::Name::text : Palette::Name::faint));
        button->setPalette(colours);
    }
}

void BackForward::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    // Moving each side in by half a pixel centres the 1-wide outline on whole pixels and keeps it
    // inside the widget. A height of 26 gives a corner radius of 12.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), h / 2 - 1, h / 2 - 1);
    // QRect::right() is left + width - 1, so 1 is added to reach the button's real edge: a 30-wide
    // button at 0 puts the line at 30. The line covers the middle 60% of the height.
    const double x = m_back->geometry().right() + 1;
    painter.drawLine(QPointF(x, h * 0.2), QPointF(x, h * 0.8));
}

}  // namespace quorlen
