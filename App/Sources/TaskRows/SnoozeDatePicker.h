#pragma once

#include "Model/Calendar.h"
#include "Model/SnoozeDay.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;

namespace quorlen {

class ChoiceRow;

// The small card in which the user picks the day a task wakes: a month calendar that starts a
// week ahead and offers nothing before tomorrow, the tag the choice would write, and "Cancel"
// and "Snooze". It writes nothing: `done` hears the picked day, or none for "Cancel".
class SnoozeDatePicker final : public QWidget {
    Q_OBJECT

public:
    SnoozeDatePicker(std::function<void(std::optional<SnoozeDay>)> done, const QDateTime& now,
                     Calendar calendar, QWidget* parent = nullptr);

    // Shows the card as a popup whose top-left corner is at `at` (global coordinates); a click
    // outside or Escape closes it and counts as "Cancel".
    void popUp(const QPoint& at);
    // Makes the card a popup window for an owner that places and shows it itself.
    void makePopup();

    QDate date() const;
    void setDate(QDate date);
    QCalendarWidget* calendar() const { return m_picker; }
    QLabel* writes() const { return m_writes; }
    ChoiceRow* choices() const { return m_choices; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Calls `done` once per showing.
    void answer(std::optional<SnoozeDay> day);
    void showTag();
    void paintColours();

    std::function<void(std::optional<SnoozeDay>)> m_done;
    Calendar m_calendar;
    QDate m_today;
    QCalendarWidget* m_picker = nullptr;
    QLabel* m_writes = nullptr;
    ChoiceRow* m_choices = nullptr;
    bool m_answered = false;
};

}  // namespace quorlen
