/*
 * Draws a small info symbol and opens or closes a popup holding the text given at construction.
 * The first click builds the popup; later clicks reuse it and only place, show or hide it. Its
 * visibility, read through showing(), is the state toggle() decides on.
 */
#include "Settings/InfoButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"
#include "Settings/SettingsType.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

InfoButton::InfoButton(const QString& text, QWidget* parent) : QToolButton(parent), m_text(text)
{
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
    setFixedSize(20, 20);
    setToolTip(u"More about this"_s);
    setAccessibleName(u"More about this"_s);
    connect(this, &QToolButton::clicked, this, &InfoButton::toggle);
}

InfoButton::~InfoButton()
{
    // Null if no click ever built the popup, which delete accepts.
    delete m_popup.data();
}

void InfoButton::paintEvent(QPaintEvent*)
{
    // The whole square takes clicks; the symbol is drawn at the size of small text.
    QPainter painter(this);
    const double side = SettingsType::settings(12);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Symbols::draw(painter, u"info.circle"_s, box, chromeColor(*this, Palette::Name::dim));
}

bool InfoButton::showing() const
{
    return m_popup && m_popup->isVisible();
}

void InfoButton::toggle()
{
    if (showing()) {
        m_popup->hide();
        return;
    }
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(m_popup);
        column->setContentsMargins(Metrics::cardMargins());
        auto* label = new QLabel(m_text, m_popup);
        label->setWordWrap(true);
        label->setFixedWidth(300);
        QFont small = label->font();
        small.setPointSizeF(SettingsType::settings(12));
        label->setFont(small);
        column->addWidget(label);
    }
    // The size must be settled before the move, which centres by the popup's width: at 320 wide,
    // under this 20 wide button, it starts 10 - 160 = 150 to the left of the button's edge.
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(width() / 2 - m_popup->width() / 2, height())));
    m_popup->show();
}

}  // namespace quorlen
