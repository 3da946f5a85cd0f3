#pragma once

#include "Model/Clock.h"
#include "Panel/Clickable.h"
#include "Panel/PanelState.h"
#include "TimerSource.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace quorlen {

// One line on the Today page that stands for something kept in another tab (a draft, a copy, a
// task): the tab's symbol, the first line of its text and how long ago its date was. A click
// anywhere on it opens the thing there. The age is worked out again every 30 seconds, so it
// moves on while the panel stays open.
class TodayLine final : public Clickable {
    Q_OBJECT

public:
    static constexpr int kAgeRedrawMs = 30000;

    TodayLine(PanelState::Tab tab, QString text, QDateTime date, QString label,
              std::function<void()> open, const Clock& clock, TimerSource& timers,
              QWidget* parent = nullptr);

    // The first non-empty line of a text, trimmed of spaces and tabs.
    static QString firstLine(const QString& text);
    // How long ago `date` was at `now`: "just now", "N min ago", "N h ago" or "N d ago".
    static QString age(const QDateTime& date, const QDateTime& now);
    static QString symbolName(PanelState::Tab tab);
    static QString tabName(PanelState::Tab tab);

    QString shownText() const { return firstLine(m_text); }
    QString shownAge() const { return m_age; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    PanelState::Tab m_tab;
    QString m_text;
    QDateTime m_date;
    QString m_label;
    std::function<void()> m_open;
    const Clock& m_clock;
    TimerSource& m_timers;
    std::unique_ptr<TimerSource::Pending> m_redraw;
    QString m_age;
};

}  // namespace quorlen
