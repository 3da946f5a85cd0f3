/*
 * Paints one line with a focus's counts and, after it, a small progress bar. The constructor reads
 * the counts once from the item and the focus lookup, and nothing here reads them again, so
 * changed tasks need a new widget. sizeHint() and paintEvent() add up the same insets, gap and
 * text width, and have to change together.
 */
#include "Today/ProjectCountLine.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Tasks/TasksFocus.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr qreal kBarWidth = 60;
constexpr qreal kBarHeight = 4;

QFont countFont()
{
    // Qt 6.4 cannot ask for tabular figures; the system fonts here draw digits of equal width
    // already, so the count does not shift as it changes.
    return Typeface::sized(12);
}

}  // namespace

ProjectCountLine::ProjectCountLine(const IndexedItem& item, const TasksFocus& focus,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"projectCountLine"_s);
    const qsizetype open = qsizetype(focus.openTasks(item).size());
    // An item without file facts, or with no file count in them, counts as 0 files, which text()
    // leaves out.
    const qint64 files = item.fileFocus ? item.fileFocus->files.value_or(0) : 0;
    m_text = text(open, files);
    // The bar's numbers come from blockTasks, not from the openTasks lookup behind the text.
    for (const IndexedItem& task : focus.blockTasks(item)) {
        ++m_total;
        if (task.item.status == ItemStatus::done) ++m_done;
    }
    setFont(countFont());
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ProjectCountLine::text(qsizetype open, qint64 files)
{
    // With 4 open tasks, 2 files give "4 open in 2 files", 1 gives "4 open in 1 file" and 0 gives
    // "4 open".
    QString shown = QString::number(open) + u" open"_s;
    if (files >= 1)
        shown += u" in "_s + QString::number(files) + (files == 1 ? u" file"_s : u" files"_s);
    return shown;
}

QSize ProjectCountLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text width is rounded up so that its last part is not cut, and the bar's full width is
    // counted even when no bar is drawn.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * Metrics::rowInset() +
                Metrics::itemGap() + int(kBarWidth),
            int(std::ceil(metrics.height())) + 4};
}

void ProjectCountLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(m_text);
    painter.setFont(font());
    painter.setPen(Palette::text(look));
    painter.drawText(QRectF(Metrics::rowInset(), 0, textWidth + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_text);
    // This also keeps a zero total away from the division below.
    if (!showsBar()) return;
    const qreal room =
        width() - Metrics::rowInset() - (Metrics::rowInset() + textWidth + Metrics::itemGap());
    // The bar gives way before the text does: with 40 left it is 40 wide, and with nothing left it
    // is not drawn.
    const qreal barWidth = std::min(kBarWidth, room);
    if (barWidth <= 0) return;
    const QRectF bar(Metrics::rowInset() + textWidth + Metrics::itemGap(),
                     (height() - kBarHeight) / 2, barWidth, kBarHeight);
    QPainterPath track;
    track.addRoundedRect(bar, kBarHeight / 2, kBarHeight / 2);
    painter.fillPath(track, Palette::edge(look));
    // The fill is the done share of the track: 3 of 4 done on a 60-wide bar fills 45.
    QPainterPath fill;
    fill.addRoundedRect(
        QRectF(bar.topLeft(), QSizeF(bar.width() * double(m_done) / double(m_total), bar.height())),
        kBarHeight / 2, kBarHeight / 2);
    painter.fillPath(fill, Palette::moss(look));
}

}  // namespace quorlen
