#pragma once

#include <QWidget>

#include <memory>

namespace quorlen {

class Tween;

// A 4-point bar that fills the offered width: a moss capsule over an overlay one, as wide as
// the fraction (held to 0 … 1); a change of it moves under a spring. It tells assistive technology
// the fraction as a percentage, which is not held to 0 … 100.
class ProgressBar final : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(double fraction, QWidget* parent = nullptr);
    ~ProgressBar() override;

    double fraction() const { return m_fraction; }
    // Moves to the new fraction under a spring of response 0.3 s, at once under reduced motion.
    void setFraction(double fraction);
    // The fraction drawn now, on its way to `fraction()`.
    double shownFraction() const { return m_shown; }
    // The 0.3 s spring: the 0.2 s list spring taken at two thirds of the time.
    static double springAt(double seconds);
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
    double m_shown = 0;
    std::unique_ptr<Tween> m_motion;
};

}  // namespace quorlen
