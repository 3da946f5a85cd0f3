/*
 * Maps each snooze length to its stored text, its two titles and the day it ends. Stored text is
 * read back by comparing it with what `toRaw` gives for each length in one table, so writing and
 * reading share a single spelling. The end day is worked out on calendar dates and handed out as
 * plain year, month and day.
 */
#include "TaskList/SnoozeLength.h"

#include <array>

namespace quorlen {

namespace {

// A new length must be added here as well as to the switches: `fromRaw` and `allCases` know only
// what this table lists. Its order is the order `allCases` hands out, and the returned span points
// straight into it.
constexpr std::array kAllLengths = {SnoozeLength::oneDay, SnoozeLength::twoDays,
                                    SnoozeLength::oneWeek, SnoozeLength::oneMonth,
                                    SnoozeLength::noDate};

}  // namespace

QString toRaw(SnoozeLength length)
{
    switch (length) {
        case SnoozeLength::oneDay:
            return QStringLiteral("oneDay");
        case SnoozeLength::twoDays:
            return QStringLiteral("twoDays");
        case SnoozeLength::oneWeek:
            return QStringLiteral("oneWeek");
        case SnoozeLength::oneMonth:
            return QStringLiteral("oneMonth");
        case SnoozeLength::noDate:
            return QStringLiteral("noDate");
    }
    return {};
}

// The match is exact and letter case counts: "oneDay" is found, while "oneday" or an empty text
// gives none.
template <>
std::optional<SnoozeLength> fromRaw<SnoozeLength>(QStringView raw)
{
    for (const SnoozeLength length : kAllLengths) {
        if (raw == toRaw(length)) return length;
    }
    return std::nullopt;
}

template <>
std::span<const SnoozeLength> allCases<SnoozeLength>()
{
    return kAllLengths;
}

QString title(SnoozeLength length)
{
    switch (length) {
        case SnoozeLength::oneDay:
            return QStringLiteral("1 Day");
        case SnoozeLength::twoDays:
            return QStringLiteral("2 Days");
        case SnoozeLength::oneWeek:
            return QStringLiteral("1 Week");
        case SnoozeLength::oneMonth:
            return QStringLiteral("1 Month");
        case SnoozeLength::noDate:
            return QStringLiteral("No Date");
    }
    return {};
}

QString menuTitle(SnoozeLength length)
{
    switch (length) {
        case SnoozeLength::oneDay:
            return QStringLiteral("Tomorrow");
        case SnoozeLength::twoDays:
            return QStringLiteral("In 2 Days");
        case SnoozeLength::oneWeek:
            return QStringLiteral("In a Week");
        case SnoozeLength::oneMonth:
            return QStringLiteral("In a Month");
        case SnoozeLength::noDate:
            return QStringLiteral("No Date");
    }
    return {};
}

std::optional<SnoozeDay> day(SnoozeLength length, const QDateTime& from, const Calendar& calendar)
{
    // Whole calendar days on the date itself: a count of hours would miss the day across a
    // daylight-saving change, and adding a month to 31 January must land on February's last day.
    const QDate today = calendar.day(from);
    // Starts out invalid and stays so unless a case below sets it.
    QDate until;
    switch (length) {
        case SnoozeLength::oneDay:
            until = today.addDays(1);
            break;
        case SnoozeLength::twoDays:
            until = today.addDays(2);
            break;
        case SnoozeLength::oneWeek:
            // Month and year ends carry over: 28 December gives 4 January of the next year.
            until = today.addDays(7);
            break;
        case SnoozeLength::oneMonth:
            until = today.addMonths(1);
            break;
        case SnoozeLength::noDate:
            return std::nullopt;
    }
    // Adding days or months to an invalid date gives an invalid date again, so one check after the
    // switch covers every dated length. The caller gets the same empty result as for `noDate`.
    if (!until.isValid()) return std::nullopt;
    return SnoozeDay{until.year(), until.month(), until.day()};
}

}  // namespace quorlen
