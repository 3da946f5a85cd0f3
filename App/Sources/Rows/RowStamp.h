#pragma once

#include "Model/Calendar.h"
#include "Model/SnoozeDay.h"
#include "Rows/RowColours.h"
#include "TaskList/TaskListStamp.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

// The small note at the right end of an item row: how old the item is, a time of day, that it
// went stale, the day it wakes, or that it was just unsnoozed. The texts are pure functions of
// the stamp and the present moment; the widget works its text out again on every paint.
class RowStamp : public QWidget {
public:
    explicit RowStamp(QWidget* parent = nullptr);

    void setStamp(TaskListStamp stamp);
    const TaskListStamp& stamp() const { return m_stamp; }
    // The colours, when the host does not take them from the widget's appearance.
    void setColours(std::optional<RowColours> colours);
    // The body text size sizes are scaled by (the application's body size by default).
    void setBase(qreal base);
    // Draw with the palette's stronger colours for increased contrast.
    void setIncreasedContrast(bool increased);
    // Where "now" comes from (the system clock by default).
    void setNow(std::function<QDateTime()> now);

    // The text as it is drawn now.
    QString shownText() const;
    QColor shownColour() const;
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The stamp's text at `now`. Days fall in `calendar`; dates are written for `locale`.
    static QString text(const TaskListStamp& stamp, const QDateTime& now,
                        const Calendar& calendar = Calendar::current(),
                        const QLocale& locale = QLocale());
    // The time from `since` to `now` in days ("13 d"), weeks ("8 wk") or months ("2 mo").
    static QString age(const QDateTime& since, const QDateTime& now);
    // The wake day: a weekday within the coming week, else the day of month, with the year
    // when it is far off in another year.
    static QString wakes(const SnoozeDay& day, const QDateTime& now, const Calendar& calendar,
                         const QLocale& locale = QLocale());

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RowColours colours() const;
    QDateTime now() const;

    TaskListStamp m_stamp;
    std::optional<RowColours> m_colours;
    std::optional<qreal> m_base;
    bool m_increasedContrast = false;
    std::function<QDateTime()> m_now;
};

}  // namespace quorlen
