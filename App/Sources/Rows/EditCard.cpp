/*
 * Builds a small form card from a set of fields: a title with an optional destination, the field,
 * optional notes, and a foot with cancel and the verb button. The constructor creates a part only
 * if its field is given, so the pointers for note and refusal can be null later on. Clicks go to
 * the callbacks kept in the fields, and setCanSubmit switches the verb button on and off. The card
 * paints its own shadow, fill and edge in the margin its layout leaves free, and recolours its
 * labels when the palette changes.
 */
#include "Rows/EditCard.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Panel/Typeface.h"
#include "Rows/DestinationChip.h"
#include "Rows/QuietButton.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// `kPad` inside the card, `kOuter` around it for its shadow (`kOuterBottom` below): written at
// the standard body size and scaled where used (`Metrics`).
constexpr int kPad = 10;
constexpr int kOuter = 4;
constexpr int kOuterBottom = 6;
constexpr qreal kDimmed = 0.45;

QLabel* wrapping(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    // Plain text keeps characters such as < in the wording from being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void colour(QLabel* label, const QColor& colour)
{
    // The note and the refusal are optional, so callers may pass null here.
    if (!label) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

// The child widgets are created from m_fields, not from the moved-from parameter, so m_fields must
// stay declared ahead of them in the class.
EditCard::EditCard(Fields fields, QWidget* parent)
    : QWidget(parent),
      m_fields(std::move(fields)),
      m_title(new QLabel(m_fields.action, this)),
      m_cancel(new QuietButton(QStringLiteral("Cancel"), this)),
      m_verb(new QuietButton(m_fields.verb, this))
{
    setObjectName(QStringLiteral("editCard"));
    setAccessibleName(m_fields.action);
    auto* column = new QVBoxLayout(this);
    // Each margin is the room for the shadow plus the padding inside the card. At the standard
    // size that is 4 + 10 = 14, and 6 + 10 = 16 at the bottom. Painting insets the card by the
    // same outer amounts.
    column->setContentsMargins(Metrics::scaled(kOuter) + Metrics::scaled(kPad),
                               Metrics::scaled(kOuter) + Metrics::scaled(kPad),
                               Metrics::scaled(kOuter) + Metrics::scaled(kPad),
                               Metrics::scaled(kOuterBottom) + Metrics::scaled(kPad));
    column->setSpacing(Metrics::scaled(8));

    auto* head = new QHBoxLayout;
    head->setSpacing(Metrics::scaled(4));
    m_title->setFont(Typeface::sized(12, QFont::DemiBold));
    head->addWidget(m_title, 0, Qt::AlignVCenter);
    if (m_fields.destination) {
        m_destination =
            new DestinationChip(*m_fields.destination, m_fields.choose, m_fields.chooseHelp, this);
        // The chip's highlight reaches past its text without moving it.
        head->addSpacing(-Metrics::scaled(3));
        head->addWidget(m_destination, 0, Qt::AlignVCenter);
    }
    head->addStretch(1);
    column->addLayout(head);

    // The card's layout makes the card the parent of the widgets handed in, so they are deleted
    // along with it.
    if (m_fields.field) column->addWidget(m_fields.field);
    if (m_fields.extra) column->addWidget(m_fields.extra);
    if (m_fields.note) {
        m_note = wrapping(*m_fields.note, Typeface::sized(11), this);
        m_note->setObjectName(QStringLiteral("note"));
        column->addWidget(m_note);
    }
    if (m_fields.refusal) {
        m_refusal = wrapping(*m_fields.refusal, Typeface::sized(12), this);
        m_refusal->setObjectName(QStringLiteral("refusal"));
        column->addWidget(m_refusal);
    }

    auto* foot = new QHBoxLayout;
    foot->setSpacing(Metrics::scaled(14));
    if (m_fields.choice) foot->addWidget(m_fields.choice, 0, Qt::AlignVCenter);
    foot->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFont(Typeface::sized(12, QFont::Medium));
    m_cancel->setColours(Palette::Name::dim);
    m_cancel->setToolTip(PlatformWording::hint(QStringLiteral("Cancel"), Qt::Key_Escape));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_fields.cancel) m_fields.cancel();
    });
    foot->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_verb->setObjectName(QStringLiteral("verbButton"));
    m_verb->setFont(Typeface::sized(12, QFont::DemiBold));
    m_verb->setColours(Palette::Name::base);
    m_verb->setFill(
        Palette::Name::sage, Metrics::buttonRadius(),
        QMargins(Metrics::scaled(12), Metrics::scaled(3), Metrics::scaled(12), Metrics::scaled(3)));
    m_verb->setToolTip(
        m_fields.verbHelp.value_or(PlatformWording::hint(m_fields.verb, Qt::Key_Return)));
    // The button owns the effect. It has to be in place before setCanSubmit runs below, which
    // casts and uses it without a check.
    m_verb->setGraphicsEffect(new QGraphicsOpacityEffect(m_verb));
    connect(m_verb, &QAbstractButton::clicked, this, [this] {
        if (m_fields.submit) m_fields.submit();
    });
    foot->addWidget(m_verb, 0, Qt::AlignVCenter);
    column->addLayout(foot);

    // Brings the button's enabled state and opacity in line with the fields, which nothing above
    // has done.
    setCanSubmit(m_fields.canSubmit);
    recolour();
}

void EditCard::setCanSubmit(bool canSubmit)
{
    m_fields.canSubmit = canSubmit;
    // Disabling the button stops its clicks, so submit is not called from it while the card cannot
    // be submitted. The opacity shows the same state.
    m_verb->setEnabled(canSubmit);
    static_cast<QGraphicsOpacityEffect*>(m_verb->graphicsEffect())
        ->setOpacity(canSubmit ? 1 : kDimmed);
}

qreal EditCard::verbOpacity() const
{
    return static_cast<QGraphicsOpacityEffect*>(m_verb->graphicsEffect())->opacity();
}

// The colours are written into the labels' own palettes and do not follow a theme by themselves,
// so they are worked out again here after each palette change.
void EditCard::recolour()
{
    const Look look = Look::of(palette(), false);
    colour(m_title, Palette::text(look));
    colour(m_note, m_fields.warns ? Palette::amber(look) : Palette::faint(look));
    colour(m_refusal, Palette::terracotta(look));
}

void EditCard::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF card =
        QRectF(rect()).adjusted(Metrics::scaled(kOuter), Metrics::scaled(kOuter),
                                -Metrics::scaled(kOuter), -Metrics::scaled(kOuterBottom));
    // A faint shadow one point down, softened over a point and a half.
    for (int step = 0; step < 3; ++step) {
        QPainterPath shadow;
        const qreal spread = 0.5 * step;
        shadow.addRoundedRect(card.adjusted(-spread, 1 - spread, spread, 1 + spread),
                              Metrics::sheetRadius() + spread, Metrics::sheetRadius() + spread);
        // The three layers have spreads 0, 0.5 and 1 and opacities 15, 7 and 5 of 255. As they
        // overlap, the shadow is strongest near the card and thins outwards.
        painter.fillPath(shadow, Palette::shadow(int(255 * 0.06 / (step + 1))));
    }
    QPainterPath shape;
    shape.addRoundedRect(card, Metrics::sheetRadius(), Metrics::sheetRadius());
    painter.fillPath(shape, Palette::base(look));
    painter.setPen(QPen(Palette::edge(look), 1));
    painter.setBrush(Qt::NoBrush);
    // An inset of half the pen's width keeps the whole stroke inside the card, and the radius
    // shrinks by as much so that the curves stay parallel.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), Metrics::sheetRadius() - 0.5,
                            Metrics::sheetRadius() - 0.5);
}

void EditCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) recolour();
    QWidget::changeEvent(event);
}

// Puts a new card where the shown one stands, or at the end of the host's layout if there is none.
// The host must have a layout, and the caller's pointer is moved on to the new card.
void EditCard::replace(QWidget& host, EditCard*& shown, EditCard* made)
{
    if (shown) {
        // The layout gives back the item that held the old card, and the caller has to delete it.
        // The card itself is not deleted with it.
        delete host.layout()->replaceWidget(shown, made);
        shown->hide();
        // Deletion waits for the event loop because the call may come from one of the old card's
        // own button callbacks, which still has to return into it. Hiding takes it off the screen
        // at once.
        shown->deleteLater();
    } else {
        host.layout()->addWidget(made);
    }
    shown = made;
}

}  // namespace quorlen
