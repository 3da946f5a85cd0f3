/*
 * Draws a rounded card behind a text field and sizes the two together. Height follows from width:
 * the field's height at the width left inside the side padding, plus the padding above and below.
 * A text change asks the layout for a new size and places the field again, while a focus or
 * warning change only repaints.
 */
#include "Rows/CardField.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Rows/GrowingField.h"
#include "Settings/SettingsType.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kPadX`, `kPadY`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kPadX = 8;
constexpr int kPadY = 6;

}  // namespace

CardField::CardField(QWidget* parent) : QWidget(parent), m_field(new GrowingField(this))
{
    setObjectName(QStringLiteral("cardField"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_field->onFocus = [this](bool focused) {
        m_focused = focused;
        update();
    };
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        // The layout may leave the card's size as it was, and then no resize event comes, so the
        // field is placed here directly. The handler ignores its event, which is why null will do.
        resizeEvent(nullptr);
    });
}

void CardField::setWarns(bool warns)
{
    m_warns = warns;
    update();
}

int CardField::minimumHeight() const
{
    return int(std::ceil(SettingsType::scaled(30)));
}

int CardField::heightForWidth(int width) const
{
    return std::max(minimumHeight(), m_field->heightForWidth(width - 2 * Metrics::scaled(kPadX)) +
                                         2 * Metrics::scaled(kPadY));
}

QSize CardField::sizeHint() const
{
    const int width =
        std::max(this->width(), GrowingField::kDefaultWidth + 2 * Metrics::scaled(kPadX));
    return QSize(width, heightForWidth(width));
}

QSize CardField::minimumSizeHint() const
{
    return QSize(GrowingField::kMinWidth + 2 * Metrics::scaled(kPadX), heightForWidth(width()));
}

void CardField::resizeEvent(QResizeEvent*)
{
    const int inner = std::max(1, width() - 2 * Metrics::scaled(kPadX));
    const int fieldHeight = m_field->heightForWidth(inner);
    // A short field is centred and a tall one is held inside the padding. With a padding of 6 and
    // a card 30 high, a field of 16 sits at 7, while one of 40 sits at 6, cut to 18.
    m_field->setGeometry(Metrics::scaled(kPadX),
                         std::max(Metrics::scaled(kPadY), (height() - fieldHeight) / 2), inner,
                         std::min(fieldHeight, std::max(0, height() - 2 * Metrics::scaled(kPadY))));
}

void CardField::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Metrics::fieldRadius(), Metrics::fieldRadius());
    painter.fillPath(shape, Palette::overlay(look));
    if (!bordered()) return;
    QColor line = m_warns ? Palette::amber(look) : Palette::sage(look);
    line.setAlphaF(m_warns ? 0.7f : 0.6f);
    painter.setPen(QPen(line, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-wide line straddles its path, so insetting by 1 keeps its outer half from being
    // clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Metrics::fieldRadius() - 1,
                            Metrics::fieldRadius() - 1);
}

}  // namespace quorlen
