#pragma once

#include <QWidget>

class QVariantAnimation;

namespace quorlen {

// The line above the page while the folders are read again behind a snapshot from the last
// launch: a pulsing dot and "Catching up · n folders".
class CatchingUpLine final : public QWidget {
    Q_OBJECT

public:
    CatchingUpLine(int count, bool reduceMotion, QWidget* parent = nullptr);

    static QString text(int count);
    void setCount(int count);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    double m_dot = 1;
    QVariantAnimation* m_pulse = nullptr;
};

}  // namespace quorlen
