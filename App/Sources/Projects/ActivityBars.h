#pragma once

#include "Projects/ActivitySpan.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace quorlen {

struct Look;

// A project's activity as small bars, one per slot of its span, that grow with the square root
// of their counts so the busiest slot fills the 14-point band. Slots without a count are left
// blank, or drawn as empty bars when asked.
class ActivityBars final : public QWidget {
    Q_OBJECT

public:
    enum class Fill { blank, faint, moss, leaf };
    struct Bar {
        int height = 0;
        Fill fill = Fill::blank;
        bool operator==(const Bar&) const = default;
    };

    static constexpr int band = 14;
    static constexpr int barWidth = 3;
    static constexpr int gap = 2;

    // The bars of the span's slots, in slot order.
    static std::vector<Bar> bars(const ActivitySpan& span, bool fillsEmpty);
    // "Activity, last 8 weeks".
    static QString label(const ActivitySpan& span);
    // The slots in order, each its count or "none", joined by ", ".
    static QString value(const ActivitySpan& span);
    static int barsWidth(const ActivitySpan& span);
    // Paints the bars with their bottoms on `bottom`, from `left`.
    static void paint(QPainter& painter, const std::vector<Bar>& bars, QPointF leftBottom,
                      const Look& look);

    ActivityBars(ActivitySpan span, bool caption, bool fillsEmpty, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActivitySpan m_span;
    bool m_caption = false;
    std::vector<Bar> m_bars;
};

}  // namespace quorlen
