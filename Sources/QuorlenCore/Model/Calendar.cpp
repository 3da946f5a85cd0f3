#include "Calendar.h"

namespace quorlen {

Calendar Calendar::current()
{
    return Calendar(QTimeZone::systemTimeZone());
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
