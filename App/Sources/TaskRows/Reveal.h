#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

namespace quorlen {

// Uncovers its one content widget from the top by a fraction without squeezing it: the content
// keeps its full height and hangs from the top, and only the part above the reduced height
// shows. Folds and newly arrived rows animate through the fraction.
class Reveal final : public QWidget {
public:
    // The layout's measure of a content of `height`: that height times the fraction, a negative
    // fraction counting as 0 and no upper limit (a spring overshooting above 1 makes it
    // briefly taller than its content).
    static int revealedHeight(int height, qreal fraction);
    // The clip: the bounds widened by 40 points on either side, so only the vertical extent is
    // cut.
    static QPainterPath rows(const QRectF& bounds);

    explicit Reveal(qreal fraction = 1, QWidget* parent = nullptr);

    // Takes the content; the previous one, if any, is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    qreal fraction() const { return m_fraction; }
    void setFraction(qreal fraction);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;
    void place();

    qreal m_fraction;
    QWidget* m_content = nullptr;
};

}  // namespace quorlen
