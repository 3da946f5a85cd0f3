#pragma once

#include <QObject>
#include <QVariantAnimation>

#include <optional>

namespace quorlen {

// The breathing of a preview symbol: its opacity goes from full down to 0.55 and back once per
// period, for as long as the period is asked for. Asking again for the fade in force leaves it
// running where it is, so a redraw that changes nothing never restarts it; the fade in force is
// forgotten when its view is shown again, so it starts afresh there.
class FadeView final : public QObject {
    Q_OBJECT

public:
    static constexpr double lowest = 0.55;

    explicit FadeView(QObject* parent = nullptr);

    // Fades once per `period` seconds, or holds still at full opacity with none.
    void configure(std::optional<double> period);
    // Makes the fade in force unknown: the next configure starts it again.
    void forget() { m_known = false; }

    double opacity() const;
    // The period being animated; none while steady.
    std::optional<double> period() const { return m_known ? m_period : std::nullopt; }
    bool isFading() const { return m_animation.state() == QAbstractAnimation::Running; }
    // How many times a fade was (re)started.
    int starts() const { return m_starts; }

signals:
    void changed();

private:
    QVariantAnimation m_animation;
    std::optional<double> m_period;
    bool m_known = false;
    int m_starts = 0;
};

}  // namespace quorlen
