#pragma once

#include <QWidget>

class QVariantAnimation;

namespace quorlen {

// An indeterminate progress bar: a short segment sweeping along a thin track once every 1.4 s,
// or, when it may not move, the whole track half dim and still.
class WaitBar final : public QWidget {
    Q_OBJECT

public:
    explicit WaitBar(bool moving, QWidget* parent = nullptr);

    bool moving() const { return m_moving; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_moving;
    double m_phase = 0;
    QVariantAnimation* m_sweep = nullptr;
};

}  // namespace quorlen
