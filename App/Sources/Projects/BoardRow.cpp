/*
 * Lays out and paints one project's row. The constructor works out the status, the bars with their
 * width and the accessible texts once, so a changed project or a later time needs a new row.
 * paintEvent() then puts the dot at the left, the bars at the right and the two text lines in the
 * room between them. sizeHint() counts with the same fonts and spacing constants, so the two have
 * to change together.
 */
#include "Projects/BoardRow.h"

#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Projects/HealthPhrase.h"
#include "Projects/ProjectStatus.h"
#include "TaskList/TaskList.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kOuter = 4;  // space on both sides of the row
constexpr int kInner = 8;  // space inside it, all round
constexpr int kGap = 10;   // between the dot, the texts and the bars
constexpr qreal kDot = 7;
constexpr qreal kDotTop = 6;
constexpr int kBarsTop = 3;
constexpr int kLineGap = 1;
}  // namespace

BoardRow::Status BoardRow::status(const ProjectBoardRow& row, const FriendlyDate& dates,
                                  const QDateTime& now)
{
    if (row.plan) return {HealthPhrase::plan(*row.plan), false};
    // A project without health is handed on as a null pointer, so ProjectStatus also chooses what
    // the line says then.
    const ProjectStatus::Recency recency =
        ProjectStatus::recency(row.health ? &*row.health : nullptr, dates, now);
    return {recency.text, recency.stale};
}

// The status is read from m_row because the parameter has already been moved from; m_row must stay
// declared before m_status.
BoardRow::BoardRow(ProjectBoardRow row, const FriendlyDate& dates, const QDateTime& now,
                   SearchQuery search, QWidget* parent)
    : Clickable(parent, Form::view),
      m_row(std::move(row)),
      m_status(status(m_row, dates, now)),
      m_search(std::move(search))
{
    setObjectName(u"boardRow"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without health an empty span stands in: it gives no bars, a width of 0 and no accessible
    // description.
    const ActivitySpan span =
        m_row.health ? m_row.health->span : ActivitySpan(ActivitySpan::Unit::week, {});
    m_bars = ActivityBars::bars(span, false);
    m_barsWidth = ActivityBars::barsWidth(span);
    // One element for assistive technology: the name, the status and the activity together.
    QStringList spoken{m_row.name};
    if (!m_status.text.isEmpty()) spoken << m_status.text;
    setAccessibleName(spoken.join(u", "_s));
    if (!span.slotList.empty())
        setAccessibleDescription(ActivityBars::label(span) + u": "_s + ActivityBars::value(span));
    setText(m_row.name);
}

QFont BoardRow::nameFont() const
{
    return Typeface::sized(13, m_row.news ? QFont::DemiBold : QFont::Medium);
}

QFont BoardRow::statusFont() const
{
    return Typeface::sized(11);
}

QSize BoardRow::sizeHint() const
{
    const QFontMetricsF name(nameFont());
    const QFontMetricsF status(statusFont());
    const int height = int(std::ceil(name.height() + kLineGap + status.height())) + 2 * kInner;
    // The taller of two needs wins: the two text lines with their padding, or the bars with
    // theirs, 16 + 14 + 3 = 33. The width is only a wish, as the row expands sideways.
    return {200, std::max(height, 2 * kInner + ActivityBars::band + kBarsTop)};
}

void BoardRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const QRectF frame = QRectF(rect()).adjusted(kOuter, 0, -kOuter, 0);
    if (hovering()) {
        QPainterPath background;
        background.addRoundedRect(frame, 8, 8);
        painter.fillPath(background, Palette::overlay(look));
    }
    const QRectF inner = frame.adjusted(kInner, kInner, -kInner, -kInner);

    // The dot in the project's tone; clear without health.
    if (m_row.health) {
        QColor tone = Palette::moss(look);
        switch (TaskList::tone(*m_row.health)) {
            case HealthSignal::Tone::healthy:
                break;
            case HealthSignal::Tone::attention:
                tone = Palette::amber(look);
                break;
            case HealthSignal::Tone::suggestion:
                tone = Palette::sage(look);
                break;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(tone);
        painter.drawEllipse(QRectF(inner.left(), inner.top() + kDotTop, kDot, kDot));
    }

    // The dot's room is kept even when no dot is drawn, so names line up from row to row.
    const qreal textLeft = inner.left() + kDot + kGap;
    const qreal barsLeft = inner.right() - m_barsWidth;
    // In a row 200 wide the inner area runs from 12 to 188, so bars 38 wide start at 150 and the
    // texts run from 29 to 142. The lower limit keeps the text width from going below zero in a
    // very narrow row.
    const qreal textRight = std::max(textLeft, barsLeft - (m_barsWidth > 0 ? 8 : 0));
    const qreal textWidth = textRight - textLeft;

    // The name, the parts the search found underlined in the accent.
    const QFont name = nameFont();
    const QFontMetricsF nameMetrics(name);
    painter.setFont(name);
    const QColor nameColour = m_row.news ? Palette::text(look) : Palette::dim(look);
    const QString shownName = nameMetrics.elidedText(m_row.name, Qt::ElideRight, textWidth);
    painter.setPen(nameColour);
    const qreal baseline = inner.top() + nameMetrics.ascent();
    // Matches are underlined only when the whole name fits: the pieces come from the full name and
    // would run past the room of a shortened one.
    if (m_search.isEmpty() || shownName != m_row.name) {
        painter.drawText(QPointF(textLeft, baseline), shownName);
    } else {
        qreal x = textLeft;
        for (const SearchQuery::Piece& piece : m_search.pieces(m_row.name)) {
            const qreal advance = nameMetrics.horizontalAdvance(piece.text);
            // Set again for each piece, because the underline of a found piece leaves its own pen
            // behind.
            painter.setPen(nameColour);
            painter.drawText(QPointF(x, baseline), piece.text);
            if (piece.found) {
                painter.setPen(QPen(Palette::sage(look), 1.5));
                const qreal under = baseline + nameMetrics.underlinePos() + 1;
                painter.drawLine(QPointF(x, under), QPointF(x + advance, under));
            }
            x += advance;
        }
    }

    // The status line, cut in the middle when too long.
    const QFont statusFont = this->statusFont();
    const QFontMetricsF statusMetrics(statusFont);
    painter.setFont(statusFont);
    painter.setPen(m_status.stale ? Palette::amber(look) : Palette::faint(look));
    const qreal statusTop = inner.top() + nameMetrics.height() + kLineGap;
    // Text is placed by its baseline, so the ascent is added to the line's top.
    painter.drawText(QPointF(textLeft, statusTop + statusMetrics.ascent()),
                     statusMetrics.elidedText(m_status.text, Qt::ElideMiddle, textWidth));

    ActivityBars::paint(painter, m_bars,
                        QPointF(barsLeft, inner.top() + kBarsTop + ActivityBars::band), look);
}

}  // namespace quorlen
