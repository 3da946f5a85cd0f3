#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace quorlen {

// The Gregorian calendar in one time zone: every day computation takes one, so results never
// depend on the machine's zone unless the caller asks for it.
struct Calendar {
    QTimeZone timeZone = QTimeZone::utc();

    Calendar() = default;
    explicit Calendar(QTimeZone zone) : timeZone(std::move(zone)) {}

    // The user's current calendar: the system time zone.
    static Calendar current();

    // The calendar day a moment falls on in this zone.
    QDate day(const QDateTime& moment) const;
    // The first moment of a day in this zone (after a gap when midnight does not exist).
    QDateTime startOfDay(QDate day) const;
    QDateTime startOfDay(const QDateTime& moment) const { return startOfDay(day(moment)); }
    // The moment in this zone's wall-clock terms.
    QDateTime local(const QDateTime& moment) const { return moment.toTimeZone(timeZone); }
    // Whole calendar days from one moment's day to another's (negative when `to` is earlier).
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;

    bool operator==(const Calendar& other) const { return timeZone == other.timeZone; }
};

}  // namespace quorlen
