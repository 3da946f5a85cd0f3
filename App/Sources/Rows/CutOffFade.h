#pragma once

#include <QObject>
#include <QVariantAnimation>

class QAbstractScrollArea;
class QWidget;

namespace quorlen {

// Softens where a scroll view cuts its list off: once the list is scrolled down its top rows
// fade out, and while more lies below a band of the base colour fades out the bottom rows. The
// bands never take clicks. The state changes only while the top 8 points are scrolled and when
// the bottom is reached or left, not on every scrolled point.
class CutOffFade : public QObject {
public:
    static constexpr qreal kTopRest = 8;   // the fully faded part at the top
    static constexpr qreal kTopFade = 28;  // the gradient under it
    static constexpr qreal kBottomBand = 44;
    static constexpr int kBottomMs = 150;

    explicit CutOffFade(QAbstractScrollArea* area);

    // More than 1 point of the content lies below the visible bottom.
    static bool more(qreal offset, qreal visibleHeight, qreal contentHeight);
    // How far the content is scrolled down, clamped to 0…8.
    static qreal scrolled(qreal offset);
    // The opacity of the content at the very top: 1 at rest, 0 once scrolled 8 points.
    static qreal topOpacity(qreal scrolled) { return 1 - scrolled / kTopRest; }

    bool more() const { return m_more; }
    qreal scrolled() const { return m_scrolled; }
    // The bottom band's opacity now (it eases between 0 and 1 as `more` changes).
    qreal bandOpacity() const { return m_band; }
    QWidget* topBand() const { return m_top; }
    QWidget* bottomBand() const { return m_bottom; }

    // Follows a change of the scroll geometry.
    void geometryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractScrollArea* m_area;
    QWidget* m_top;
    QWidget* m_bottom;
    bool m_more = false;
    qreal m_scrolled = 0;
    qreal m_band = 0;
    QVariantAnimation m_bandFade{this};
};

// Applies the fades to a scroll area; the area owns them.
CutOffFade* fadesWhereCutOff(QAbstractScrollArea* area);

}  // namespace quorlen
