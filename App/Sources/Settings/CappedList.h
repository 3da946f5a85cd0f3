#pragma once

#include "Settings/CappedListEdges.h"

#include <QScrollArea>

class QVBoxLayout;

namespace quorlen {

// A list inside a settings group that is exactly as tall as its rows until they reach the cap,
// then keeps the cap's height and scrolls, fading the edge beyond which rows lie hidden.
class CappedList final : public QScrollArea {
    Q_OBJECT
public:
    explicit CappedList(int maxHeight, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void clearRows();
    CappedListEdges more() const { return m_more; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();

    int m_max;
    QWidget* m_rows;
    QVBoxLayout* m_column;
    CappedListEdges m_more;
    class Fades;
    Fades* m_fades;
};

}  // namespace quorlen
