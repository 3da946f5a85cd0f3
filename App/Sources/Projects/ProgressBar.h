#pragma once

#include <QWidget>

namespace quorlen {

// A 4-point bar that fills the offered width: a moss capsule over an overlay one, as wide as
// the fraction (held to 0 … 1). It tells assistive technology the fraction as a percentage,
// which is not held to 0 … 100.
class ProgressBar final : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(double fraction, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    // The width of the filled part for a full width; none is filled for a fraction that is not
    // a finite number.
    static double filled(double fraction, double width);
    // "13 percent": the fraction × 100, halves away from zero; "0 percent" when not finite.
    static QString spoken(double fraction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
};

}  // namespace quorlen
