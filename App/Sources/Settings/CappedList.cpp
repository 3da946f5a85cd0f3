/*
 * Sizes a scroll area to its rows up to a cap and paints fades over the ends where rows are
 * hidden. Adding, clearing, scrolling, resizing and layout changes all lead to measure(), which
 * sets the height and works out the hidden ends. It stores these in m_more, which the Fades
 * overlay reads back when it paints.
 */
#include "Settings/CappedList.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorlen {

// The faded bands laid over the visible rows.
class CappedList::Fades final : public QWidget {
public:
    Fades(CappedList& list, QWidget* parent) : QWidget(parent), m_list(list)
    {
        // The overlay covers the whole viewport, so without this it would take the clicks and
        // wheel turns meant for the rows.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr int band = 24;
        QPainter painter(this);
        const QColor base = chromeColor(*this, Palette::Name::surface);
        // The fade ends in the same colour at zero opacity; Qt::transparent is black at zero
        // opacity and could darken the middle of the band.
        QColor clear = base;
        clear.setAlpha(0);
        if (m_list.more().above) {
            QLinearGradient top(0, 0, 0, band);
            top.setColorAt(0, base);
            top.setColorAt(1, clear);
            painter.fillRect(QRect(0, 0, width(), band), top);
        }
        if (m_list.more().below) {
            QLinearGradient bottom(0, height() - band, 0, height());
            bottom.setColorAt(0, clear);
            bottom.setColorAt(1, base);
            painter.fillRect(QRect(0, height() - band, width(), band), bottom);
        }
    }

private:
    CappedList& m_list;
};

CappedList::CappedList(int maxHeight, QWidget* parent)
    : QScrollArea(parent), m_max(maxHeight), m_rows(new QWidget), m_column(new QVBoxLayout(m_rows))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Metrics::scaled(8));
    m_column->setAlignment(Qt::AlignTop);
    setWidget(m_rows);
    m_rows->installEventFilter(this);
    // Created after setWidget(), so it is stacked above the rows. As a child of the viewport, not
    // of the rows, it stays in place while they scroll.
    m_fades = new Fades(*this, viewport());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    measure();
}

void CappedList::addRow(QWidget* row)
{
    m_column->addWidget(row);
    // Counted at once, not only when the layout shows it on the next turn of the loop.
    row->show();
    measure();
}

// takeAt() hands over only the layout item, so the widget and the item are deleted separately. The
// rows are gone at once, and pointers to them must not be used afterwards.
void CappedList::clearRows()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    measure();
}

QSize CappedList::sizeHint() const
{
    return {
        QScrollArea::sizeHint().width(),
        int(CappedListEdges::height(m_max, m_column->count() ? m_column->sizeHint().height() : 0))};
}

bool CappedList::eventFilter(QObject* watched, QEvent* event)
{
    // A row that grows or shrinks makes its parent lay out again, which is how the list learns of
    // it. The event is only watched and still goes on to the base class.
    if (watched == m_rows &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        measure();
    return QScrollArea::eventFilter(watched, event);
}

void CappedList::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    measure();
}

void CappedList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // No layout manages the overlay, so it is fitted to the viewport by hand.
    m_fades->setGeometry(viewport()->rect());
    measure();
}

void CappedList::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
}

// Brings the height and the hidden ends up to date. It can be called again from the resize it
// causes, so it changes the height only when it differs and repaints the fades only when an end
// changes; the repeat call then settles.
void CappedList::measure()
{
    const int content = m_column->count() ? m_column->sizeHint().height() : 0;
    const int height = int(CappedListEdges::height(m_max, content));
    if (maximumHeight() != height) setFixedHeight(height);
    const auto more =
        CappedListEdges::of(verticalScrollBar()->value(), viewport()->height(), m_rows->height());
    if (more != m_more) {
        m_more = more;
        m_fades->update();
    }
}

}  // namespace quorlen
