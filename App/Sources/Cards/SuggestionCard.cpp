#include "Cards/SuggestionCard.h"

#include "Cards/ChoiceRow.h"
#include "Cards/DashedCard.h"
#include "Cards/SuggestionText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

QLabel* label(double points, Palette::Name colour, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setFont(Typeface::sized(points));
    made->setWordWrap(true);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    made->setPalette(colours);
    return made;
}

}  // namespace

SuggestionCard::SuggestionCard(const QString& text, const QString& why, std::vector<Choice> choices,
                               QWidget* parent)
    : Clickable(parent, Form::view)
{
    QString spoken = text;
    setAccessibleName(spoken.remove(QStringLiteral("**")));
    setAccessibleDescription(why);
    // A press opens or folds it at once.
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this, [this] { setOpen(!m_open); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::cardPadding(), Metrics::scaled(10), Metrics::cardPadding(),
                               Metrics::scaled(10));
    column->setSpacing(Metrics::scaled(3));
    m_text = label(12, Palette::Name::dim, this);
    m_text->setTextFormat(Qt::RichText);
    // Rich text only for the bold runs the sentence asks for; links are never made.
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setText(SuggestionText::html(text, chromeColor(*this, Palette::Name::text),
                                         Typeface::sized(12, QFont::DemiBold)));
    column->addWidget(m_text);
    m_why = label(11, Palette::Name::faint, this);
    m_why->setTextFormat(Qt::PlainText);
    m_why->setText(why);
    column->addWidget(m_why);
    column->addSpacing(Metrics::scaled(3));
    m_row = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_row);
    setOpen(false);
}

void SuggestionCard::setOpen(bool open)
{
    m_open = open;
    m_why->setVisible(open);
    m_row->setVisible(open);
}

void SuggestionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor sage = chromeColor(*this, Palette::Name::sage);
    sage.setAlphaF(float(sage.alphaF() * 0.5));
    DashedCard::draw(painter, QRectF(rect()), Metrics::cardRadius(), sage);
}

}  // namespace quorlen
