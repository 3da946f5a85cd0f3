#pragma once

#include <QWidget>

namespace quorlen {

// The band of colour blocks along the top of the About and Settings windows: four accent
// blocks, the fifth colour across the middle, the four again in reverse. Pressing it drags the
// window.
class AboutStripe final : public QWidget {
    Q_OBJECT
public:
    AboutStripe(int height, int block, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_block;
};

}  // namespace quorlen
