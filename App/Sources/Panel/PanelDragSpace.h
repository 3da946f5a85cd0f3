#pragma once

#include <QWidget>

namespace quorlen {

// Empty panel space: a press that no control takes drags the window, the panel having no
// title bar to drag by.
class PanelDragSpace final : public QWidget {
    Q_OBJECT

public:
    explicit PanelDragSpace(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quorlen
