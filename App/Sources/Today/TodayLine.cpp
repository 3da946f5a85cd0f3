/*
 * Draws a clickable line with a tab's symbol, a text cut to fit and the age of a date, and runs
 * the given function on a click. The constructor ends by calling tick, which works out the age,
 * asks for a repaint and sets a timer for its own next run, so the age stays current without
 * outside calls. paintEvent draws the age that tick stored and never reads the clock itself.
 */
#include "Today/TodayLine.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Panel/TabButton.h"
#include "Panel/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
// `kPadY`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kPadY = 6;
constexpr int kSymbolBox = 18;
constexpr int kSymbolSize = 12;

// A carriage return and a line feed in a row count as two breaks; firstLine skips the empty run
// between them.
bool isBreak(QChar c)
{
    switch (c.unicode()) {
        case 0x0A:  // line feed
        case 0x0B:  // vertical tab
        case 0x0C:  // form feed
        case 0x0D:  // carriage return
        case 0x85:  // next line
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

}  // namespace

TodayLine::TodayLine(PanelState::Tab tab, QString text, QDateTime date, QString label,
                     std::function<void()> open, const Clock& clock, TimerSource& timers,
                     QWidget* parent)
    : Clickable(parent, Form::view),
      m_tab(tab),
      m_text(std::move(text)),
      m_date(std::move(date)),
      m_label(std::move(label)),
      m_open(std::move(open)),
      m_clock(clock),
      m_timers(timers)
{
    setObjectName(u"todayLine"_s);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Open it on "_s + tabName(m_tab));
    setFont(Typeface::sized(13));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty `open` is allowed: the click then does nothing, where calling it would throw.
        if (m_open) m_open();
    });
    tick();
}

// Returns the first run between breaks that has a character in it, trimmed of spaces and tabs.
// "\n\n  Buy milk \nmore" gives "Buy milk": two empty runs are skipped, then the third is trimmed.
// Empty text, or text of breaks alone, gives an empty string.
QString TodayLine::firstLine(const QString& text)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isBreak(text[end])) ++end;
        if (end > start) {
            // Split first, trim after: a first line of spaces shows as an empty line.
            QStringView piece = QStringView(text).mid(start, end - start);
            while (!piece.isEmpty() && (piece.front() == u' ' || piece.front() == u'\t'))
                piece = piece.mid(1);
            while (!piece.isEmpty() && (piece.back() == u' ' || piece.back() == u'\t'))
                piece.chop(1);
            return piece.toString();
        }
        start = end + 1;
    }
    return {};
}

// Whole units, rounded down: 59 seconds is "just now", 3599 is "59 min ago", 3600 is "1 h ago" and
// 90000 (25 hours) is "1 d ago". A date later than `now` gives a negative count and so also reads
// "just now".
QString TodayLine::age(const QDateTime& date, const QDateTime& now)
{
    const qint64 elapsed = date.secsTo(now);
    if (elapsed < 60) return u"just now"_s;
    if (elapsed < 3600) return QString::number(elapsed / 60) + u" min ago"_s;
    if (elapsed < 86400) return QString::number(elapsed / 3600) + u" h ago"_s;
    return QString::number(elapsed / 86400) + u" d ago"_s;
}

// The tab's own symbol and name, as its button in the tab bar shows them.
QString TodayLine::symbolName(PanelState::Tab tab)
{
    return TabButton::symbol(tab);
}

QString TodayLine::tabName(PanelState::Tab tab)
{
    return TabButton::title(tab);
}

void TodayLine::tick()
{
    m_age = age(m_date, m_clock.now());
    // The spoken name includes the age, so it has to be set again on each tick and not just once.
    setAccessibleName(m_label + u": "_s + shownText() + u", "_s + m_age);
    update();
    m_redraw = m_timers.after(std::chrono::milliseconds(kAgeRedrawMs), [this] { tick(); });
}

QSize TodayLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up so a fractional font height is not cut: 15.6 becomes 16, and with 6 above and
    // below at standard scale the line is 28 high.
    const int height = int(std::ceil(metrics.height())) + 2 * Metrics::scaled(kPadY);
    return {240, height};
}

QSize TodayLine::minimumSizeHint() const
{
    return {Metrics::rowInset() * 2 + kSymbolBox + Metrics::itemGap() * 2 + 40,
            sizeHint().height()};
}

void TodayLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    if (hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::scaledF(8), Metrics::scaledF(8));
        painter.fillPath(back, Palette::overlay(look));
    }
    const QRectF inner = QRectF(rect()).adjusted(Metrics::rowInset(), Metrics::scaled(kPadY),
                                                 -Metrics::rowInset(), -Metrics::scaled(kPadY));
    // The symbol sits at the left of its 18-wide box, so its 12 points leave 6 free before the gap
    // to the text.
    const QRectF symbol(inner.left(), inner.center().y() - kSymbolSize / 2.0, kSymbolSize,
                        kSymbolSize);
    Symbols::draw(painter, symbolName(m_tab), symbol, Palette::dim(look));

    const QFont ageFont = Typeface::sized(11);
    const QFontMetricsF ageMetrics(ageFont);
    // The age is measured first and the text gets what is left. With an inner width of 200, an age
    // 50 wide and gaps of 8, the text runs from 18 + 8 = 26 to 200 - 50 - 8 = 142. In a very
    // narrow line that turns negative, hence the floor of 0 below.
    const qreal ageWidth = ageMetrics.horizontalAdvance(m_age);
    const qreal textLeft = inner.left() + kSymbolBox + Metrics::itemGap();
    const qreal textRight = inner.right() - ageWidth - Metrics::itemGap();
    painter.setFont(font());
    painter.setPen(Palette::text(look));
    const QFontMetricsF metrics(font());
    const QString shown =
        metrics.elidedText(shownText(), Qt::ElideRight, std::max<qreal>(0, textRight - textLeft));
    painter.drawText(
        QRectF(textLeft, inner.top(), std::max<qreal>(0, textRight - textLeft), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.setFont(ageFont);
    painter.setPen(Palette::faint(look));
    painter.drawText(
        QRectF(inner.right() - ageWidth - 1, inner.top(), ageWidth + 1, inner.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_age);
}

}  // namespace quorlen
