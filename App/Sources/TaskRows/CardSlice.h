#pragma once

#include <QPainterPath>
#include <QWidget>

namespace quorlen {

// One horizontal slice of a rounded card around a line: the line stretched to the full width
// over the card's surface, with the card's edge drawn over it. Lines of a group drawn one after
// another as header slice (`top`), middle slices and last slice (`bottom`) look like one card.
class CardSlice final : public QWidget {
    Q_OBJECT

public:
    // The card's corner radius.
    static qreal radius();

    // Takes `line` as its child.
    CardSlice(QWidget* line, bool top, bool bottom, QWidget* parent = nullptr);

    bool top() const { return m_top; }
    bool bottom() const { return m_bottom; }
    // A change redraws at once, without animation.
    void setEdges(bool top, bool bottom);
    QWidget* line() const { return m_line; }

    // The fill's outline for a rectangle: rounded at the top and bottom as the slice asks.
    static QPainterPath fill(const QRectF& rect, bool top, bool bottom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_line;
    QWidget* m_edge;
    bool m_top;
    bool m_bottom;
};

}  // namespace quorlen
