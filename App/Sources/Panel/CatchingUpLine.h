#pragma once

#include <QWidget>

#include <memory>

namespace quorlen {

class Tween;

// The line above the page while the folders are read again behind a snapshot from the last
// launch: a pulsing dot and "Catching up · n folders". The pulse runs only while the line is
// on screen, on the panel's timers: a hidden line (nothing to catch up, or the panel put away)
// wakes nothing.
class CatchingUpLine final : public QWidget {
    Q_OBJECT

public:
    CatchingUpLine(int count, bool reduceMotion, QWidget* parent = nullptr);
    ~CatchingUpLine() override;

    static QString text(int count);
    void setCount(int count);
    QSize sizeHint() const override;

    // Whether the dot is pulsing now.
    bool pulsing() const;
    // The dot's opacity, 1 at rest.
    double dot() const { return m_dot; }
    // One pulse: from full to faint and back.
    static constexpr int pulseMs = 1400;
    // The dot's opacity `seconds` into a pulse.
    static double pulseAt(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pulse();

    int m_count;
    bool m_reduceMotion;
    double m_dot = 1;
    std::unique_ptr<Tween> m_pulse;
};

}  // namespace quorlen
