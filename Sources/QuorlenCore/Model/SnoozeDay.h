#pragma once

#include "Model/Calendar.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace quorlen {

struct Tag;

// The calendar day on which a snoozed task wakes, written in task files as the tag
// "snooze/YYYY-MM-DD". A day carries no zone: every operation that turns it into a moment or
// does arithmetic on it takes a calendar.
struct SnoozeDay {
    int year = 1970;
    int month = 1;
    int day = 1;

    // Reads the strict form YYYY-MM-DD (ASCII digits only, nothing trimmed) naming a real
    // Gregorian date; none otherwise.
    static std::optional<SnoozeDay> parse(QStringView text);
    // The day a moment falls on in the calendar's zone.
    static SnoozeDay make(const QDateTime& moment, const Calendar& calendar);
    // The day a snooze tag carries: the text after its first "/" when the tag's role is
    // snooze; none for any other tag, for the bare snooze words and for text that is no day.
    static std::optional<SnoozeDay> fromTag(const Tag& tag);

    // "2025-03-07".
    QString description() const;
    // "snooze/2025-03-07" (no "#").
    QString tag() const;

    // Midnight at the beginning of the day in the calendar's zone (the first moment of the day
    // when midnight falls in a gap); distantPast() when the fields name no real date.
    QDateTime start(const Calendar& calendar) const;

    // The day that many days (or months) later, earlier when negative. Larger components carry
    // over; adding a month to 31 January gives the last day of February.
    SnoozeDay addingDays(int days, const Calendar& calendar) const;
    SnoozeDay addingMonths(int months, const Calendar& calendar) const;

    // A moment earlier than any real date.
    static QDateTime distantPast();

    // Ordered by year, then month, then day.
    auto operator<=>(const SnoozeDay&) const = default;
    bool operator==(const SnoozeDay&) const = default;
};

inline size_t qHash(const SnoozeDay& day, size_t seed = 0) noexcept
{
    return qHashMulti(seed, day.year, day.month, day.day);
}

}  // namespace quorlen
