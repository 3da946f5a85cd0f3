/*
 * Works out and paints the short note at the end of a row. The text comes from static functions
 * that take the stamp and the moment, with a calendar and locale where dates are written; the
 * colour and font weight follow the stamp's kind. sizeHint() and paintEvent() both start from
 * shownText() and shownFont(). setStamp() and setBase() therefore ask for a new layout too, while
 * a change of colour only repaints.
 */
#include "RowStamp.h"

#include "Panel/Metrics.h"
#include "Rows/StampFormats.h"

#include "Settings/SettingsType.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

constexpr qint64 kSecondsPerDay = 86'400;
// These limits are in whole days: an age turns to weeks at 14 and to months at 60, a wake day is a
// weekday name up to 6 days ahead, and it can show its year from 301.
constexpr qint64 kWeeksFrom = 14;
constexpr qint64 kMonthsFrom = 60;
constexpr qint64 kWeekdaysUpTo = 6;
constexpr qint64 kYearShownFrom = 301;
constexpr qreal kSize = 11;
// `kSymbolGap`: written at the standard body size and scaled where used (`Metrics`).
constexpr qreal kSymbolGap = 3;

// The sunrise symbol in a square of side `side` standing on `baseline`: half a sun on the
// horizon, three rays and a small arrow rising above it.
QPainterPath sunrise(qreal left, qreal baseline, qreal side)
{
    QPainterPath path;
    const qreal cx = left + side / 2;
    const qreal horizon = baseline - side * 0.12;
    const qreal r = side * 0.26;
    path.moveTo(cx - r, horizon);
    // Angles run counterclockwise in Qt, so starting at 180 and sweeping -180 goes from left to
    // right over the top. The moveTo before it stands on the arc's start, so no joining line is
    // drawn.
    path.arcTo(QRectF(cx - r, horizon - r, 2 * r, 2 * r), 180, -180);
    path.moveTo(left, horizon);
    path.lineTo(left + side, horizon);
    path.moveTo(left + side * 0.08, horizon - r * 0.9);
    path.lineTo(left + side * 0.2, horizon - r * 0.75);
    path.moveTo(left + side * 0.92, horizon - r * 0.9);
    path.lineTo(left + side * 0.8, horizon - r * 0.75);
    path.moveTo(cx, horizon - r - side * 0.08);
    path.lineTo(cx, horizon - side * 0.9);
    path.moveTo(cx - side * 0.12, horizon - side * 0.78);
    path.lineTo(cx, horizon - side * 0.9);
    path.lineTo(cx + side * 0.12, horizon - side * 0.78);
    return path;
}

}  // namespace

RowStamp::RowStamp(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RowStamp::setStamp(TaskListStamp stamp)
{
    m_stamp = std::move(stamp);
    updateGeometry();
    update();
}

void RowStamp::setColours(std::optional<RowColours> colours)
{
    m_colours = std::move(colours);
    update();
}

void RowStamp::setBase(qreal base)
{
    m_base = base;
    updateGeometry();
    update();
}

void RowStamp::setIncreasedContrast(bool increased)
{
    m_increasedContrast = increased;
    update();
}

void RowStamp::setNow(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    update();
}

QDateTime RowStamp::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

RowColours RowStamp::colours() const
{
    // Colours set by the host win outright; the increased contrast setting matters only without
    // them.
    return m_colours ? *m_colours : RowColours::of(Look::of(palette(), m_increasedContrast));
}

QString RowStamp::shownText() const
{
    return text(m_stamp, now());
}

QColor RowStamp::shownColour() const
{
    const RowColours palette = colours();
    switch (m_stamp.kind) {
        case TaskListStamp::Kind::unsnoozed:
            return palette.sage;
        case TaskListStamp::Kind::stale:
            return palette.amber;
        default:
            return palette.faint;
    }
}

QFont RowStamp::shownFont() const
{
    QFont stampFont = font();
    // A size of 11 belongs to a body size of 13 and grows in proportion: a base of 26 gives 22.
    stampFont.setPointSizeF(kSize * (m_base ? *m_base : SettingsType::base()) / 13);
    stampFont.setWeight(m_stamp.kind == TaskListStamp::Kind::unsnoozed ? QFont::DemiBold
                                                                       : QFont::Normal);
    return stampFont;
}

QSize RowStamp::sizeHint() const
{
    const QFontMetricsF metrics(shownFont());
    qreal width = metrics.horizontalAdvance(shownText());
    // Room for the symbol is taken as one line height plus the gap.
    if (m_stamp.kind == TaskListStamp::Kind::unsnoozed)
        width += metrics.height() + Metrics::scaledF(kSymbolGap);
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
}

void RowStamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont stampFont = shownFont();
    const QFontMetricsF metrics(stampFont);
    const QColor colour = shownColour();
    // Centres the line of text: in a height of 20, with a line of 14 and an ascent of 11, the
    // baseline is at 14.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    qreal x = 0;
    if (m_stamp.kind == TaskListStamp::Kind::unsnoozed) {
        const qreal side = metrics.capHeight() * 1.4;
        // The stroke grows with the symbol but does not go under 1: a side of 18 gives 2, a side
        // of 6 gives 1.
        QPen pen(colour, std::max<qreal>(1, side / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(sunrise(x, baseline, side));
        x += side + Metrics::scaledF(kSymbolGap);
    }
    painter.setFont(stampFont);
    painter.setPen(colour);
    painter.drawText(QPointF(x, baseline), shownText());
}

void RowStamp::changeEvent(QEvent* event)
{
    // A new font changes the measured width, so a repaint alone is not enough.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

QString RowStamp::text(const TaskListStamp& stamp, const QDateTime& now, const Calendar& calendar,
                       const QLocale& locale)
{
    using Kind = TaskListStamp::Kind;
    switch (stamp.kind) {
        case Kind::age:
        case Kind::stale:
            return age(stamp.date, now);
        case Kind::time:
            // The calendar's days decide, not the hours between: 23:50 seen at 00:10 is already
            // another day and shows as a date.
            if (calendar.day(stamp.date) == calendar.day(now)) {
                QString time = StampFormats::shortTime(stamp.date, calendar, locale).toLower();
                // Some locales put a narrow no-break space before am or pm; an ordinary space
                // takes its place.
                return time.replace(QChar(0x202F), u' ');
            }
            return StampFormats::skeleton(stamp.date, u"MMMd", calendar, locale);
        case Kind::wakes:
            return wakes(stamp.day, now, calendar, locale);
        case Kind::unsnoozed:
            return QStringLiteral("Unsnoozed");
    }
    return {};
}

QString RowStamp::age(const QDateTime& since, const QDateTime& now)
{
    // Counts whole days of 86,400 seconds, so 47 hours is "1 d". A date in the future counts as 0.
    const qint64 days = std::max<qint64>(0, since.secsTo(now) / kSecondsPerDay);
    if (days < kWeeksFrom) return QStringLiteral("%1 d").arg(days);
    // Division drops the remainder, so 59 days is "8 wk" and 60 days is "2 mo".
    if (days < kMonthsFrom) return QStringLiteral("%1 wk").arg(days / 7);
    return QStringLiteral("%1 mo").arg(days / 30);
}

QString RowStamp::wakes(const SnoozeDay& day, const QDateTime& now, const Calendar& calendar,
                        const QLocale& locale)
{
    const QDateTime start = day.start(calendar);
    // A day without a valid start counts as 0, which leads to the date without a year and skips
    // the year comparison.
    const qint64 n = start.isValid() ? calendar.daysBetween(now, start) : 0;
    // Stops at 6 because the day 7 ahead has the same weekday name as today. Today and past days
    // get a date.
    if (n >= 1 && n <= kWeekdaysUpTo)
        return StampFormats::skeleton(start, u"EEE", calendar, locale);
    // The year is left out when the day is near or in the same year. In a common year, 1 January
    // to 1 December is 334 days and shows none; 1 March to the next 1 February is 337 and shows
    // it.
    if (n < kYearShownFrom || calendar.day(start).year() == calendar.day(now).year())
        return StampFormats::skeleton(start, u"MMMd", calendar, locale);
    return StampFormats::skeleton(start, u"yMMMd", calendar, locale);
}

}  // namespace quorlen
