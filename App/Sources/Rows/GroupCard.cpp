/*
 * Stacks a group's header, lead and entries in one column without spacing and paints a rounded
 * card behind them. The constructor builds the whole layout once; the rules and entry frames it
 * records are children of the card, so the two lists only point at them. Painting is a static
 * function, which lets other widgets draw the same surface.
 */
#include "Rows/GroupCard.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// A full-width hairline in the edge colour.
class Rule : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("rule"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::edge(Look::of(palette(), false)));
    }
};

}  // namespace

GroupCard::GroupCard(std::vector<QWidget*> header, QWidget* lead, std::vector<QWidget*> entries,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Metrics::groupHeadMargins());
    row->setSpacing(Metrics::itemGap());
    for (QWidget* piece : header) row->addWidget(piece, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the header pieces together at the start of
    // the row.
    row->addStretch(1);
    column->addLayout(row);
    if (lead) column->addWidget(lead);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // No rule goes before the first entry: three entries give two rules and three frames.
        if (i > 0) {
            auto* rule = new Rule(this);
            m_rules.push_back(rule);
            column->addWidget(rule);
        }
        auto* frame = new QWidget(this);
        auto* inset = new QVBoxLayout(frame);
        // The first entry follows the header or lead directly and needs little space above it;
        // later ones need more to clear their rule.
        inset->setContentsMargins(Metrics::rowInset(), Metrics::scaled(i == 0 ? 2 : 8),
                                  Metrics::rowInset(), Metrics::scaled(10));
        inset->setSpacing(0);
        inset->addWidget(entries[i]);
        m_frames.push_back(frame);
        column->addWidget(frame);
    }
}

void GroupCard::paintEvent(QPaintEvent*)
{
    paintCard(*this);
}

// Call it from the paint event of `widget`, because it opens its own painter on that widget.
void GroupCard::paintCard(QWidget& widget)
{
    const Look look = Look::of(widget.palette(), false);
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget.rect()), Metrics::cardRadius(), Metrics::cardRadius());
    painter.fillPath(shape, Palette::surface(look));
    painter.setPen(QPen(Palette::edge(look), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward puts the 1 wide line wholly inside the widget, and the radius shrinks by
    // the same half to stay parallel to the filled shape.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            Metrics::cardRadius() - 0.5, Metrics::cardRadius() - 0.5);
}

}  // namespace quorlen
