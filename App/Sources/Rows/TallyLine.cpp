/*
 * Draws the summary of a test round: a bar, the counts in words and, when offered, a button for
 * the next round. setTally() is the one way new counts come in; it refreshes the accessible name,
 * the button, the layout and the painting. barRect() gives the words and the button their room
 * first and leaves the rest to the bar, and paintEvent() places the words from the bar's right
 * edge. Both must therefore measure with wordsFont() and the same spacing.
 */
#include "Rows/TallyLine.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kInset`, `kSpacing`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kInset = 4;
constexpr int kSpacing = 10;
// Not scaled, unlike the two lengths above; half of it is the corner radius that makes the bar a
// capsule.
constexpr qreal kBarHeight = 4;

}  // namespace

TallyLine::TallyLine(TestTally tally, std::function<void()> onNewRound, QWidget* parent)
    : QWidget(parent),
      m_tally(tally),
      m_onNewRound(std::move(onNewRound)),
      m_button(new QuietButton(QStringLiteral("New Round\u2026"), this))
{
    setObjectName(QStringLiteral("tallyLine"));
    m_button->setObjectName(QStringLiteral("newRoundButton"));
    m_button->setFont(Typeface::sized(11, QFont::Medium));
    m_button->setColours(Palette::Name::sage);
    m_button->setToolTip(QStringLiteral("Every test has run: start the next round"));
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_onNewRound) m_onNewRound();
    });
    setTally(tally);
}

void TallyLine::setTally(TestTally tally)
{
    // Stored first, because offersNewRound(), place() and sizeHint() all read it. The layout is
    // told afterwards, as the button coming or going can change the height.
    m_tally = tally;
    setAccessibleName(words(m_tally));
    m_button->setVisible(offersNewRound());
    place();
    updateGeometry();
    update();
}

QString TallyLine::words(const TestTally& tally)
{
    QStringList parts{QStringLiteral("%1 passed").arg(tally.passed)};
    if (tally.failed > 0) parts.append(QStringLiteral("%1 failed").arg(tally.failed));
    if (tally.notRun > 0) parts.append(QStringLiteral("%1 to run").arg(tally.notRun));
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool TallyLine::offersNewRound() const
{
    // Asked throughout instead of the button's own visibility, which is also false while a parent
    // is hidden.
    return m_tally.notRun == 0 && bool(m_onNewRound);
}

TallyLine::Bar TallyLine::bar(const TestTally& tally, qreal width)
{
    // Each test gets an equal share: with a total of 6 and a width of 120 a test is 20 wide, so 3
    // passed fill 60 and 1 failed fills 20. An empty tally divides by 1 and fills nothing.
    const qreal test = width / qreal(std::max<qsizetype>(tally.total(), 1));
    return {test * qreal(tally.passed), test * qreal(tally.failed)};
}

QFont TallyLine::wordsFont() const
{
    // Qt 6.4 cannot ask for tabular figures; the system fonts here draw digits of equal width
    // by default.
    return Typeface::sized(11);
}

QRect TallyLine::barRect() const
{
    const QFontMetricsF metrics(wordsFont());
    // Works inwards from the right edge. At scale 1, a width of 400 with words 100 wide and no
    // button gives 400 - 4 - 110 = 286, so the bar runs from 4 to 286 and the words start at 296.
    int right = width() - Metrics::scaled(kInset);
    if (offersNewRound()) right -= m_button->sizeHint().width() + Metrics::scaled(kSpacing);
    right -= int(std::ceil(metrics.horizontalAdvance(words(m_tally)))) + Metrics::scaled(kSpacing);
    const int top = int(std::lround((height() - kBarHeight) / 2));
    // In a widget too narrow for the words the bar shrinks to nothing instead of getting a
    // negative width.
    return QRect(Metrics::scaled(kInset), top, std::max(0, right - Metrics::scaled(kInset)),
                 int(kBarHeight));
}

void TallyLine::place()
{
    // A button that is not offered keeps its old geometry; setTally() comes back here when the
    // offer changes.
    if (!offersNewRound()) return;
    const QSize hint = m_button->sizeHint();
    m_button->setGeometry(width() - Metrics::scaled(kInset) - hint.width(),
                          (height() - hint.height()) / 2, hint.width(), hint.height());
}

QSize TallyLine::sizeHint() const
{
    const QFontMetricsF metrics(wordsFont());
    int height = int(std::ceil(metrics.height()));
    if (offersNewRound()) height = std::max(height, m_button->sizeHint().height());
    return QSize(240, height);
}

void TallyLine::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF barArea = QRectF(barRect());
    QPainterPath capsule;
    capsule.addRoundedRect(barArea, kBarHeight / 2, kBarHeight / 2);
    // Rounds the outer ends of the bar only; the border between passed and failed stays straight.
    painter.setClipPath(capsule);
    painter.fillRect(barArea, Palette::overlay(look));
    const Bar parts = bar(m_tally, barArea.width());
    // Painted over the overlay colour, so what neither fill covers is the share still to run.
    painter.fillRect(QRectF(barArea.left(), barArea.top(), parts.passed, barArea.height()),
                     Palette::moss(look));
    painter.fillRect(
        QRectF(barArea.left() + parts.passed, barArea.top(), parts.failed, barArea.height()),
        Palette::terracotta(look));
    // The words lie outside the capsule and would not appear with the clip still set.
    painter.setClipping(false);
    painter.setFont(wordsFont());
    painter.setPen(Palette::dim(look));
    const QRectF wordsArea(barArea.right() + Metrics::scaled(kSpacing), 0, width(), height());
    painter.drawText(wordsArea, Qt::AlignLeft | Qt::AlignVCenter, words(m_tally));
}

void TallyLine::resizeEvent(QResizeEvent* event)
{
    place();
    QWidget::resizeEvent(event);
}

}  // namespace quorlen
