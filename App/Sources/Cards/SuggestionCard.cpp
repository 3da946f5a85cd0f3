/*
 * Shows a sentence and, below it, a reason and answers that are uncovered when the card is
 * clicked. place() is the one step that sets how far they are uncovered and how opaque they are;
 * setOpen() calls it directly, while toggle() starts a tween that calls it at each step. The flag
 * for open changes at the start of a motion, so it tells where the card is heading, and openness()
 * tells where it stands.
 */
#include "Cards/SuggestionCard.h"

#include "Cards/ChoiceRow.h"
#include "Cards/DashedCard.h"
#include "Cards/SuggestionText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Panel/Typeface.h"
#include "TaskRows/Reveal.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace quorlen {

namespace {

QLabel* label(double points, Palette::Name colour, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setFont(Typeface::sized(points));
    made->setWordWrap(true);
    // Clicks on the text pass through to the card, which opens or folds.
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
    // A copy, because remove() changes the string in place and the markers are still needed for
    // the bold runs below.
    QString spoken = text;
    setAccessibleName(spoken.remove(QStringLiteral("**")));
    setAccessibleDescription(why);
    // A press opens or folds it at once.
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this, [this] { toggle(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::cardPadding(), Metrics::scaled(10), Metrics::cardPadding(),
                               Metrics::scaled(10));
    column->setSpacing(0);
    m_text = label(12, Palette::Name::dim, this);
    m_text->setTextFormat(Qt::RichText);
    // Rich text only for the bold runs the sentence asks for; links are never made.
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setText(SuggestionText::html(text, chromeColor(*this, Palette::Name::text),
                                         Typeface::sized(12, QFont::DemiBold)));
    column->addWidget(m_text);
    // The reason and the answers, uncovered from the top as the card opens.
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, Metrics::scaled(3), 0, 0);
    inner->setSpacing(Metrics::scaled(3));
    // The label needs a parent at once to look up its colour; adding it to the inner layout then
    // moves it under the body.
    m_why = label(11, Palette::Name::faint, this);
    m_why->setTextFormat(Qt::PlainText);
    m_why->setText(why);
    inner->addWidget(m_why);
    inner->addSpacing(Metrics::scaled(3));
    m_row = new ChoiceRow(std::move(choices), true, this);
    inner->addWidget(m_row);
    // One effect on the body fades the reason and the answers together.
    m_fade = new QGraphicsOpacityEffect(body);
    body->setGraphicsEffect(m_fade);
    m_reveal = new Reveal(0, this);
    m_reveal->setContent(body);
    column->addWidget(m_reveal);
    // Must come last, since place() uses the reveal and the fade made above.
    setOpen(false);
}

// Defined here, where Tween is a complete type, as the unique_ptr to it needs for deletion.
SuggestionCard::~SuggestionCard() = default;

void SuggestionCard::setOpen(bool open)
{
    // A running motion is dropped first, or its next step would undo the placement below.
    m_motion.reset();
    m_open = open;
    place(open ? 1 : 0, 1);
}

void SuggestionCard::toggle()
{
    m_open = !m_open;
    const bool opening = m_open;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    // From where it stands, should a click come while it moves.
    const double from = openness();
    // Folding leaves the opacity at 1, so a hidden body has to be read as 0 or the fade would
    // start at full strength.
    const double seen = m_reveal->isHidden() ? 0 : reasonOpacity();
    if (motion.reduced) {
        // Its room changes at once when it opens and once faded when it folds.
        m_motion = std::make_unique<Tween>(
            motion.timers, 200ms, Tween::easeOut(200ms),
            [this, opening, seen](double value) {
                // Opening from 0.4, a value of 0.5 gives 0.4 + 0.6 * 0.5 = 0.7; folding from 0.7
                // it gives 0.35.
                place(1, opening ? seen + (1 - seen) * value : seen * (1 - value));
            },
            [this, opening] {
                if (!opening) place(0, 1);
            });
        return;
    }
    m_motion = std::make_unique<Tween>(motion.timers, Tween::springDuration, Tween::spring(),
                                       [this, opening, from](double value) {
                                           const double to = opening ? 1 : 0;
                                           // Opening from 0.25, a value of 0.5 places it at 0.625.
                                           // Only the opacity is clamped here; the openness is
                                           // passed on as it comes.
                                           const double at = from + (to - from) * value;
                                           place(at, std::clamp(at, 0.0, 1.0));
                                       });
}

double SuggestionCard::openness() const
{
    return m_reveal->isHidden() ? 0 : m_reveal->fraction();
}

double SuggestionCard::reasonOpacity() const
{
    // A disabled effect does not touch the painting, so the body is fully opaque whatever value it
    // holds.
    return m_fade->isEnabled() ? m_fade->opacity() : 1;
}

bool SuggestionCard::moving() const
{
    return m_motion && m_motion->running();
}

void SuggestionCard::place(double openness, double opacity)
{
    // Folded, the reason and answers are not there at all: no room, no keyboard stops.
    m_reveal->setVisible(openness > 0);
    m_reveal->setFraction(openness);
    m_fade->setOpacity(std::clamp(opacity, 0.0, 1.0));
    m_fade->setEnabled(opacity < 1);
    // The card's height has changed, so the layout around it must ask again.
    updateGeometry();
}

void SuggestionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor sage = chromeColor(*this, Palette::Name::sage);
    // Halves the colour's own alpha rather than setting it: 0.8 becomes 0.4.
    sage.setAlphaF(float(sage.alphaF() * 0.5));
    DashedCard::draw(painter, QRectF(rect()), Metrics::cardRadius(), sage);
}

}  // namespace quorlen
