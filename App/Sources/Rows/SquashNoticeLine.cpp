/*
 * Shows one kind of squash notice as a line and passes clicks and hovering back to the shared
 * `SquashNotices`. Data flows one way: a button or the pointer changes the notices, their
 * `noticesChanged` signal brings `refresh`, and that copies the sentence and the time left into
 * members for painting. Between such changes a timer updates the ring alone. No layout is used, so
 * `sizeHint`, `place` and `textRect` must agree on the same row of widths and gaps. The notices
 * and the clock are held by reference and must outlive the line.
 */
#include "Rows/SquashNoticeLine.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/Glyphs.h"
#include "Rows/QuietButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quorlen {

namespace {
// `kTrailing`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kTrailing = 4;
constexpr int kRing = 14;
constexpr int kClose = 24;
constexpr int kMinHeight = 24;

// `word` brings its own trailing space, so an empty one leaves no gap: 3 with "old " gives "3 old
// copies", and with an empty word "3 copies". Just a count of 1 takes the singular.
QString counted(int count, const QString& word, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(word, count == 1 ? one : many);
}

// The close button: a small cross, faint, in a square that takes clicks all over.
class CloseButton : public QuietButton {
public:
    explicit CloseButton(QWidget* parent) : QuietButton(QString(), parent)
    {
        setFixedSize(kClose, kClose);
    }

protected:
    // Replaces the base class's painting altogether; the button is built with an empty text, and
    // the cross is all it draws.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The cross of a 10-point medium symbol: about 7 points across.
        const QRectF box(QPointF(width() / 2.0 - 4.5, height() / 2.0 - 4.5), QSizeF(9, 9));
        painter.setPen(
            QPen(Palette::faint(Look::of(palette(), false)), 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(Glyphs::xmark(box));
    }
};

}  // namespace

SquashNoticeLine::SquashNoticeLine(SquashNotices::Kind kind, SquashNotices& notices,
                                   const Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_kind(kind),
      m_notices(notices),
      m_clock(clock),
      m_undo(new QuietButton(QStringLiteral("Undo"), this)),
      m_dismiss(new CloseButton(this))
{
    setObjectName(QStringLiteral("squashNoticeLine"));
    setAttribute(Qt::WA_Hover, true);
    m_undo->setObjectName(QStringLiteral("undoButton"));
    m_undo->setFont(Typeface::sized(11, QFont::DemiBold));
    m_undo->setColours(Palette::Name::sage);
    m_undo->setToolTip(QStringLiteral("Undo this squash"));
    // `undo` dismisses the notice before it takes anything back, so `refresh` runs, and hides this
    // line, while the click is still being handled.
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_notices.undo(m_kind); });
    m_dismiss->setObjectName(QStringLiteral("dismissButton"));
    m_dismiss->setToolTip(QStringLiteral("Dismiss"));
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { m_notices.dismiss(m_kind); });

    m_ring.setObjectName(QStringLiteral("ringTimer"));
    m_ring.setInterval(kRingMs);
    connect(&m_ring, &QTimer::timeout, this, [this] {
        // Just the share left is read again here. When it reaches 0 the line stays until the
        // notices drop the expired entry and signal the change.
        m_left = m_notices.left(m_kind, m_clock.now());
        update(ringRect());
    });
    connect(&m_notices, &SquashNotices::noticesChanged, this, [this] { refresh(); });
    refresh();
}

// One phrase stands alone, two give "a and b", three give "a, b, and c"; an empty list gives an
// empty string.
QString SquashNoticeLine::list(const QStringList& phrases)
{
    switch (phrases.size()) {
        case 0:
            return {};
        case 1:
            return phrases.front();
        case 2:
            return phrases[0] + QStringLiteral(" and ") + phrases[1];
        default:
            return phrases.mid(0, phrases.size() - 1).join(QStringLiteral(", ")) +
                   QStringLiteral(", and ") + phrases.back();
    }
}

// Adds up all the parts first, then words the totals by kind. A part's `count` is its whole number
// of items, so the kinds that name sorted lines, copies or drafts apart subtract them to find the
// plain done tasks.
QString SquashNoticeLine::what(const SquashNotices::Notice& notice, SquashNotices::Kind kind)
{
    using Kind = SquashNotices::Kind;
    int total = 0;
    int sorted = 0;
    int old = 0;
    int drafts = 0;
    bool allAutomatic = true;
    QStringList phases;
    for (const SquashNotices::Part& part : notice.parts) {
        total += part.count;
        sorted += part.sorted;
        old += int(part.copies.size());
        if (part.draft) ++drafts;
        if (!part.automatic) allAutomatic = false;
        if (part.phase) phases.append(*part.phase);
    }
    const QString task = QStringLiteral("task");
    const QString tasks = QStringLiteral("tasks");
    switch (kind) {
        case Kind::tasks: {
            // A total of 5 with 2 sorted gives "3 done tasks and 2 sorted lines". A group with
            // nothing in it is left out.
            const int done = total - sorted;
            QStringList phrases;
            if (done >= 1) phrases.append(counted(done, QStringLiteral("done "), task, tasks));
            if (sorted >= 1)
                phrases.append(counted(sorted, QStringLiteral("sorted "), QStringLiteral("line"),
                                       QStringLiteral("lines")));
            return list(phrases);
        }
        case Kind::copies:
            // "old" is said when every part was done by a timer; a single part squashed by the
            // user drops the word for the whole notice.
            return counted(total, allAutomatic ? QStringLiteral("old ") : QString(),
                           QStringLiteral("copy"), QStringLiteral("copies"));
        case Kind::today: {
            // Each draft part takes one off the total, whatever its own count. A total of 9 with 5
            // old copies and 1 draft leaves 3: "3 done tasks, 5 old copies, and a draft".
            const int done = total - old - drafts;
            QStringList phrases;
            if (done >= 1) phrases.append(counted(done, QStringLiteral("done "), task, tasks));
            if (old >= 1)
                phrases.append(counted(old, QStringLiteral("old "), QStringLiteral("copy"),
                                       QStringLiteral("copies")));
            if (drafts == 1) phrases.append(QStringLiteral("a draft"));
            if (drafts >= 2) phrases.append(QStringLiteral("%1 drafts").arg(drafts));
            return list(phrases);
        }
        case Kind::stale:
            return counted(total, QStringLiteral("stale "), task, tasks);
        case Kind::phase:
            // A lone phase is named; several are just counted. Parts that carry no phase do not
            // enter this number.
            if (phases.size() == 1) return phases.front() + QStringLiteral(" into one line");
            return QStringLiteral("%1 phases, each into one line").arg(phases.size());
    }
    return {};
}

void SquashNoticeLine::refresh()
{
    // Read once, so that whether the notice lives and how much of it is left are judged at the
    // same instant.
    const QDateTime now = m_clock.now();
    const auto notice = m_notices.live(m_kind, now);
    m_sentence = notice ? QStringLiteral("Squashed ") + what(*notice, m_kind) : QString();
    m_left = notice ? m_notices.left(m_kind, now) : 0;
    setAccessibleName(m_sentence);
    // The timer runs just while there is a countdown to draw, so a hidden line causes no wakeups.
    if (notice)
        m_ring.start();
    else
        m_ring.stop();
    setVisible(bool(notice));
    place();
    // The preferred width depends on the sentence, so a surrounding layout has to ask for it
    // again.
    updateGeometry();
    update();
}

QFont SquashNoticeLine::textFont() const
{
    return Typeface::sized(11);
}

// The widths are those `place` and `textRect` take off, two gaps before Undo included. At exactly
// this width the text area is as wide as the sentence, rounded up, so nothing is elided. A gap
// changed here must change there too.
QSize SquashNoticeLine::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const int text = int(std::ceil(metrics.horizontalAdvance(m_sentence)));
    const int width = Metrics::rowInset() + kRing + Metrics::itemGap() + text + Metrics::itemGap() +
                      Metrics::itemGap() + m_undo->sizeHint().width() + Metrics::itemGap() +
                      kClose + Metrics::scaled(kTrailing);
    return QSize(width, std::max(kMinHeight, int(std::ceil(metrics.height()))));
}

QRect SquashNoticeLine::ringRect() const
{
    return QRect(Metrics::rowInset(), (height() - kRing) / 2, kRing, kRing);
}

QRect SquashNoticeLine::textRect() const
{
    const int left = Metrics::rowInset() + kRing + Metrics::itemGap();
    // At least 8 points of space before Undo.
    const int right = m_undo->x() - Metrics::itemGap() - Metrics::itemGap();
    // In a very narrow line Undo can start left of the text; the area then has width 0 rather than
    // a negative one.
    return QRect(left, 0, std::max(0, right - left), height());
}

// Works from the right edge inwards: the close button first, then Undo at its preferred width,
// each centred in the height. `textRect` reads Undo's position, so this must have run before
// painting.
void SquashNoticeLine::place()
{
    const int closeX = width() - Metrics::scaled(kTrailing) - kClose;
    m_dismiss->setGeometry(closeX, (height() - kClose) / 2, kClose, kClose);
    const QSize undo = m_undo->sizeHint();
    m_undo->setGeometry(closeX - Metrics::itemGap() - undo.width(), (height() - undo.height()) / 2,
                        undo.width(), undo.height());
}

void SquashNoticeLine::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The ring: padded 2 points, stroked 2 wide; the arc of what is left starts at the top and
    // runs clockwise.
    const QRectF ring = QRectF(ringRect()).adjusted(3, 3, -3, -3);
    // The full circle is the track; the arc for the time left is drawn over it.
    painter.setPen(QPen(Palette::overlay(look), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    if (m_left > 0) {
        painter.setPen(QPen(Palette::faint(look), 2, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles in sixteenths of a degree from three o'clock, anticlockwise. So 90 * 16
        // is the top and the minus sign turns the arc clockwise: with 0.75 left the span is -4320,
        // or 270 degrees.
        painter.drawArc(ring, 90 * 16, -int(std::lround(m_left * 360 * 16)));
    }
    const QRect area = textRect();
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(Palette::dim(look));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(m_sentence, Qt::ElideRight, area.width()));
}

void SquashNoticeLine::resizeEvent(QResizeEvent* event)
{
    place();
    QWidget::resizeEvent(event);
}

void SquashNoticeLine::enterEvent(QEnterEvent* event)
{
    // Freezes the seconds left. The change is signalled back at once, so `refresh` runs before
    // this returns; with no notice stored, nothing happens.
    m_notices.hold(m_kind, true);
    QWidget::enterEvent(event);
}

void SquashNoticeLine::leaveEvent(QEvent* event)
{
    // Resumes from the frozen seconds, not from a full minute.
    m_notices.hold(m_kind, false);
    QWidget::leaveEvent(event);
}

}  // namespace quorlen
