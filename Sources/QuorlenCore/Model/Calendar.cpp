#include "Calendar.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace quorlen {

Calendar Calendar::current()
{
    // Qt works the system's zone out again on each ask, checking three files for a change, and
    // the interface asks for every date a row draws. The zone is asked for again at most once a
    // minute, so a change of the system's zone is still followed within that minute.
    using Steady = std::chrono::steady_clock;
    static std::mutex guard;
    static std::optional<QTimeZone> zone;
    static Steady::time_point asked;
    const Steady::time_point now = Steady::now();
    const std::lock_guard lock(guard);
    if (!zone || now - asked >= std::chrono::minutes(1)) {
        zone = QTimeZone::systemTimeZone();
        asked = now;
    }
    return Calendar(*zone);
}

QDate Calendar::day(const QDateTime& moment) const
{
    return moment.toTimeZone(timeZone).date();
}

QDateTime Calendar::startOfDay(QDate day) const
{
    return day.startOfDay(timeZone);
}

qint64 Calendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    return day(from).daysTo(day(to));
}

}  // namespace quorlen
