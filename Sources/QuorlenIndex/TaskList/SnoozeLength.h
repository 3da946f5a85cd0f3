#pragma once

#include "Model/Calendar.h"
#include "Model/SnoozeDay.h"
#include "Text/RawValue.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorlen {

// How long a snooze puts a task away. Stored (the default length among the settings) by its
// raw value, the case name.
enum class SnoozeLength {
    oneDay,    // "1 Day",   "Tomorrow"
    twoDays,   // "2 Days",  "In 2 Days"
    oneWeek,   // "1 Week",  "In a Week"
    oneMonth,  // "1 Month", "In a Month"
    noDate,    // "No Date", "No Date"
};

QString toRaw(SnoozeLength length);
template <>
std::optional<SnoozeLength> fromRaw<SnoozeLength>(QStringView raw);
template <>
std::span<const SnoozeLength> allCases<SnoozeLength>();

// The short title of the settings picker and the row's snooze choice.
QString title(SnoozeLength length);
// The title of the snooze menu.
QString menuTitle(SnoozeLength length);

// The day a snooze of this length, made at `from`, ends: calendar days (or one calendar month)
// after the day `from` falls on in the calendar's zone, never a count of hours. None for
// `noDate` (and for a moment that is no date).
std::optional<SnoozeDay> day(SnoozeLength length, const QDateTime& from, const Calendar& calendar);

inline size_t qHash(SnoozeLength length, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(length), seed);
}

}  // namespace quorlen
