#include "TaskRows/LineWindow.h"

#include "TaskRows/NextTurn.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace quorlen {

LineWindow::LineWindow(QWidget& column, std::function<void()> moved)
    : QObject(&column), m_column(column), m_moved(std::move(moved))
{
    m_column.installEventFilter(this);
}

// A filter is let go of by what it watched once it is gone.
LineWindow::~LineWindow() = default;

QAbstractScrollArea* LineWindow::follow()
{
    QAbstractScrollArea* area = nullptr;
    for (QWidget* up = m_column.parentWidget(); up && !area; up = up->parentWidget())
        if (auto* found = qobject_cast<QAbstractScrollArea*>(up))
            if (found->viewport()->isAncestorOf(&m_column)) area = found;
    if (area == m_area.data()) return area;
    if (m_viewport) m_viewport->removeEventFilter(this);
    disconnect(m_scrolled);
    m_area = area;
    m_viewport = area ? area->viewport() : nullptr;
    if (area) {
        area->viewport()->installEventFilter(this);
        m_scrolled = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                             [this] { m_moved(); });
    }
    return area;
}

std::optional<LineWindow::Span> LineWindow::span()
{
    QAbstractScrollArea* area = follow();
    if (!area) return std::nullopt;
    const QWidget* viewport = area->viewport();
    const int top = m_column.mapFrom(viewport, QPoint(0, 0)).y();
    const int height = viewport->height();
    return Span{top - height / 2, top + height + height / 2};
}

std::optional<LineWindow::Span> LineWindow::shown()
{
    QAbstractScrollArea* area = follow();
    if (!area) return std::nullopt;
    const QWidget* viewport = area->viewport();
    const int top = m_column.mapFrom(viewport, QPoint(0, 0)).y();
    return Span{top, top + viewport->height()};
}

std::optional<int> LineWindow::viewTop()
{
    QAbstractScrollArea* area = follow();
    if (!area) return std::nullopt;
    return m_column.mapFrom(area->viewport(), QPoint(0, 0)).y();
}

void LineWindow::scrollBy(int delta)
{
    if (QAbstractScrollArea* area = follow(); area && delta != 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + delta);
}

bool LineWindow::reveal(int top, int bottom)
{
    QAbstractScrollArea* area = follow();
    if (!area) return false;
    const int viewTop = m_column.mapFrom(area->viewport(), QPoint(0, 0)).y();
    const int height = area->viewport()->height();
    int delta = 0;
    if (top < viewTop || bottom - top > height)
        delta = top - viewTop;
    else if (bottom > viewTop + height)
        delta = bottom - (viewTop + height);
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    if (delta != 0) bar->setValue(before + delta);
    return bar->value() != before;
}

std::pair<qsizetype, qsizetype> LineWindow::lines(const std::vector<int>& tops, Span span)
{
    const qsizetype count = std::max<qsizetype>(0, qsizetype(tops.size()) - 1);
    if (count == 0) return {0, 0};
    // The first line whose end lies below the span's top, and the first whose top lies at or
    // below the span's bottom.
    const auto ends = tops.begin() + 1;
    const qsizetype first = std::upper_bound(ends, tops.end(), span.top) - ends;
    const qsizetype last =
        std::lower_bound(tops.begin(), tops.end() - 1, span.bottom) - tops.begin();
    return {std::min(first, count), std::clamp(last, std::min(first, count), count)};
}

void LineWindow::later()
{
    onNextTurn(this, m_queued, [this] { m_moved(); });
}

bool LineWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Told a turn later, once: the view and the column around it are laid out in several
    // steps as a page shows or the panel resizes, and a window found between two of them
    // makes views for lines that the next step moves away. The paint, later still, finds
    // them made.
    if (watched == &m_column) {
        if (type == QEvent::ParentChange || type == QEvent::Move || type == QEvent::Show) later();
    } else if (watched == m_viewport.data() && type == QEvent::Resize) {
        later();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlen
