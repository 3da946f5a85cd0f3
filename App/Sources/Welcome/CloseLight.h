#pragma once

#include <QAbstractButton>

namespace quorlen {

// The small red close light in a window's corner: a click closes the window that holds it,
// even while that window is not active; it is drawn dimmer while the window is inactive.
class CloseLight final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CloseLight(const QString& hint, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace quorlen
