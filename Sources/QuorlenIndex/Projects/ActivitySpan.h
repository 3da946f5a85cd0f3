#pragma once

#include "Model/Calendar.h"
#include "Projects/MomentCounts.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorlen {

// A project's activity as eight bars, oldest first; the bar width (days, weeks or fortnights)
// follows the project's age. A slot without a value lies before the project's start.
struct ActivitySpan {
    enum class Unit { day, week, fortnight };
    static constexpr int count = 8;

    Unit unit = Unit::fortnight;
    // The bars ("slots"; that word is a Qt keyword macro).
    std::vector<std::optional<int>> slotList;

    ActivitySpan() = default;
    ActivitySpan(Unit unit, std::vector<std::optional<int>> slotList)
        : unit(unit), slotList(std::move(slotList))
    {
    }
    // The bars of the given activity dates; dates later than `now` are not counted.
    ActivitySpan(const std::vector<QDateTime>& dates, const std::optional<QDateTime>& started,
                 const QDateTime& now, const Calendar& calendar);
    // The same from the dates' milliseconds since the epoch, which a project of many files
    // gives without making a date of each.
    static ActivitySpan ofMoments(const std::vector<qint64>& moments,
                                  const std::optional<QDateTime>& started, const QDateTime& now,
                                  const Calendar& calendar);
    // What the bars of every project at one moment share, worked out once for a snapshot's
    // projects rather than for each: asking the calendar's zone costs more than counting.
    struct Days {
        QDateTime now;
        QDateTime today;                  // where now's day began
        std::array<qint64, count> began;  // see `dayStarts`
        QDateTime weeksSince;             // four months before now, in the calendar's zone

        static Days of(const QDateTime& now, const Calendar& calendar);
    };

    // The same from moments counted by stretch, each bar one count.
    static ActivitySpan ofCounts(const MomentCounts& moments,
                                 const std::optional<QDateTime>& started, const QDateTime& now,
                                 const Calendar& calendar);
    static ActivitySpan ofCounts(const MomentCounts& moments,
                                 const std::optional<QDateTime>& started, const Days& days,
                                 const Calendar& calendar);

    // "8 days", "8 weeks" or "16 weeks".
    QString caption() const;

    // Where each of the `count` days up to `today` began in the calendar's zone, today first
    // (milliseconds since the epoch); `nowMs` is a moment of today.
    static std::array<qint64, count> dayStarts(const Calendar& calendar, QDate today, qint64 nowMs);

    bool operator==(const ActivitySpan&) const = default;
};

}  // namespace quorlen
