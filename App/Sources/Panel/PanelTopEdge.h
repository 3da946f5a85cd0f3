#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

// The handle along the panel's top edge: dragging it moves the top of the window while the
// bottom stays, never above the screen's available top and never shorter than the docked
// frame's least height. Releasing it tells `ended`, so the window can decide whether the panel
// still docks and keep its size. A press here never drags the window.
class PanelTopEdge final : public QWidget {
    Q_OBJECT

public:
    explicit PanelTopEdge(QWidget* parent = nullptr);

    std::function<void()> ended = [] {};

    // The window's frame with its top under the pointer, `offset` below the pointer's place
    // at the press.
    static QRect dragged(const QRect& frame, int offset, int pointerY, const QRect& visible);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<int> m_offset;
};

}  // namespace quorlen
