#pragma once

#include <QWidget>

#include <memory>

namespace quorlen {

class Tween;

// The soft green behind a row that has just arrived while motion is reduced: it comes on at
// full strength when the row comes on screen and fades out over 1.2 s, its frames on the
// panel's timer source. A row that did not arrive keeps it at 0. It takes no clicks.
class ArrivalTint final : public QWidget {
public:
    explicit ArrivalTint(bool arrived, QWidget* parent = nullptr);
    ~ArrivalTint() override;

    bool arrived() const { return m_arrived; }
    // The strength of the tint, 0 to 1; drawn at `shown` × 0.22 opacity.
    qreal shown() const { return m_shown; }
    // The running fade, or null before the row came on screen, when it did not arrive, and
    // once the tint has gone.
    Tween* fade() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_arrived;
    qreal m_shown = 0;
    std::unique_ptr<Tween> m_fade;
};

}  // namespace quorlen
