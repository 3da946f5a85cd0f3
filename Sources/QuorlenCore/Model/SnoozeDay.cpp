#include "SnoozeDay.h"

#include "Tags/Tag.h"

#include <QDate>
#include <QList>

namespace quorlen {

namespace {

// A piece of exactly `length` ASCII digits, read as a decimal number.
std::optional<int> asciiNumber(QStringView piece, qsizetype length)
{
    if (piece.size() != length) return std::nullopt;
    int value = 0;
    for (const QChar c : piece) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') return std::nullopt;
        value = value * 10 + (u - u'0');
    }
    return value;
}

}  // namespace

std::optional<SnoozeDay> SnoozeDay::parse(QStringView text)
{
    // Empty pieces count, so "2025--03-07" has four pieces and fails.
    const QList<QStringView> pieces = text.split(u'-');
    if (pieces.size() != 3) return std::nullopt;
    const auto year = asciiNumber(pieces[0], 4);
    const auto month = asciiNumber(pieces[1], 2);
    const auto day = asciiNumber(pieces[2], 2);
    if (!year || !month || !day) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    // Always judged by the Gregorian calendar (QDate's), whatever calendar is used elsewhere.
    if (!QDate::isValid(*year, *month, *day)) return std::nullopt;
    return SnoozeDay{*year, *month, *day};
}

SnoozeDay SnoozeDay::make(const QDateTime& moment, const Calendar& calendar)
{
    const QDate date = calendar.day(moment);
    if (!date.isValid()) return SnoozeDay{};
    return SnoozeDay{date.year(), date.month(), date.day()};
}

std::optional<SnoozeDay> SnoozeDay::fromTag(const Tag& tag)
{
    if (tag.role().kind() != TagRole::Kind::snooze) return std::nullopt;
    // The role is decided on the lower-cased name; the day is read from the raw text.
    const qsizetype slash = tag.raw.indexOf(u'/');
    if (slash < 0) return std::nullopt;
    return parse(QStringView(tag.raw).mid(slash + 1));
}

QString SnoozeDay::description() const
{
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString SnoozeDay::tag() const
{
    return QStringLiteral("snooze/") + description();
}

QDateTime SnoozeDay::distantPast()
{
    // The first moment of year 1, well before any date a task file can hold.
    static const QDateTime moment = QDate(1, 1, 1).startOfDay(QTimeZone::utc());
    return moment;
}

QDateTime SnoozeDay::start(const Calendar& calendar) const
{
    const QDate date(year, month, day);
    if (!date.isValid()) return distantPast();
    const QDateTime moment = calendar.startOfDay(date);
    return moment.isValid() ? moment : distantPast();
}

SnoozeDay SnoozeDay::addingDays(int days, const Calendar& calendar) const
{
    const QDateTime from = start(calendar);
    // Adding in the zone's wall-clock terms keeps the result on a day boundary across a
    // daylight-saving change.
    const QDateTime to = calendar.local(from).addDays(days);
    return make(to.isValid() ? to : from, calendar);
}

SnoozeDay SnoozeDay::addingMonths(int months, const Calendar& calendar) const
{
    const QDateTime from = start(calendar);
    const QDateTime to = calendar.local(from).addMonths(months);
    return make(to.isValid() ? to : from, calendar);
}

}  // namespace quorlen
