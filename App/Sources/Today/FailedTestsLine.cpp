/*
 * Paints one clickable line, a symbol, a title and the names of the failed tests, and hands those
 * tests to the intents when clicked. Title and names are made afresh from the stored tests, so the
 * size hint, the accessible name and the painting agree. The size hint measures the full texts,
 * while painting elides them to the width really given, the title first and the names in what
 * remains.
 */
#include "Today/FailedTestsLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Tasks/TaskIntents.h"
#include "Today/UrgentTexts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorlen {

namespace {

constexpr double kIcon = 12;
// `kGap`: written at the standard body size and scaled where used (`Metrics`).
constexpr double kGap = 6;

QFont titleFont()
{
    return Typeface::sized(12, QFont::Medium);
}

}  // namespace

FailedTestsLine::FailedTestsLine(FailedTests failed, TaskIntents& intents, QWidget* parent)
    : Clickable(parent), m_failed(std::move(failed))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Make these tests the focus, until each one passes"));
    setAccessibleName(title() + QStringLiteral(", ") + names());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `intents` is captured by reference, so it must outlive this line.
    connect(this, &QAbstractButton::clicked, this,
            [this, &intents] { intents.focusTests(m_failed); });
}

QString FailedTestsLine::title() const
{
    return UrgentTexts::failedTestsTitle(m_failed.tests.size());
}

QString FailedTestsLine::names() const
{
    return m_failed.tests.join(QStringLiteral(", "));
}

QSize FailedTestsLine::sizeHint() const
{
    const QFontMetricsF title(titleFont());
    const QFontMetricsF names(Typeface::sized(11));
    // The sum follows the painting's own steps: icon, gap, title, gap, names. The icon keeps its
    // 12 while the gaps scale.
    const double width = kIcon + Metrics::scaledF(kGap) + title.horizontalAdvance(this->title()) +
                         Metrics::scaledF(kGap) + names.horizontalAdvance(this->names());
    return {int(std::ceil(width)), std::max(24, int(std::ceil(title.height())))};
}

QSize FailedTestsLine::minimumSizeHint() const
{
    // Room for the icon and one gap, so a layout may squeeze the line far below its texts and
    // leave the rest to eliding.
    return {int(kIcon + Metrics::scaledF(kGap)), 24};
}

void FailedTestsLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor sage = chromeColor(*this, Palette::Name::sage);
    const double middle = height() / 2.0;
    Symbols::draw(painter, QStringLiteral("scope"), QRectF(0, middle - kIcon / 2, kIcon, kIcon),
                  sage, 1.5);
    double x = kIcon + Metrics::scaledF(kGap);

    QFont font = titleFont();
    const QFontMetricsF titleMetrics(font);
    const QString shownTitle = titleMetrics.elidedText(title(), Qt::ElideRight, width() - x);
    // Centres the title's ascent and descent on the middle: with middle 12, ascent 11 and descent
    // 3 the baseline is 16, and the text spans 5 to 19.
    const double baseline = middle + (titleMetrics.ascent() - titleMetrics.descent()) / 2;
    painter.setFont(font);
    painter.setPen(sage);
    painter.drawText(QPointF(x, baseline), shownTitle);
    // Measured on the elided title, so the underline and the start of the names fit what is really
    // drawn.
    const double titleWidth = titleMetrics.horizontalAdvance(shownTitle);
    if (hovering()) {
        QColor line = sage;
        line.setAlphaF(0.5f);
        painter.setPen(QPen(line, 1));
        const double under = baseline + titleMetrics.underlinePos();
        painter.drawLine(QPointF(x, under), QPointF(x + titleWidth, under));
    }
    x += titleWidth + Metrics::scaledF(kGap);

    const QFont small = Typeface::sized(11);
    const QFontMetricsF smallMetrics(small);
    const QString shownNames = smallMetrics.elidedText(names(), Qt::ElideRight, width() - x);
    painter.setFont(small);
    painter.setPen(chromeColor(*this, Palette::Name::faint));
    painter.drawText(QPointF(x, baseline), shownNames);
}

}  // namespace quorlen
