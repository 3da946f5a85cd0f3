#include "Projects/ActivitySpan.h"

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

// In milliseconds.
constexpr qint64 kDayUnitLimit = 1'814'400'000;  // 21 days
constexpr qint64 kWeek = 604'800'000;
constexpr qint64 kFortnight = 1'209'600'000;
constexpr qint64 kDay = 86'400'000;

// Whether the zone's offset from UTC stays the same from `from` to `to` (milliseconds since the
// epoch): one question of the zone for a span that holds no transition.
bool steadyOffset(const QTimeZone& zone, qint64 from, qint64 to)
{
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(to, QTimeZone::utc());
    if (!zone.hasTransitions()) {
        // A zone known only by its offsets: steady if it keeps no daylight time at all.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc());
        return !zone.hasDaylightTime() && zone.offsetFromUtc(start) == zone.offsetFromUtc(end);
    }
    const QTimeZone::OffsetData last = zone.previousTransition(end.addMSecs(1));
    return !last.atUtc.isValid() || last.atUtc.toMSecsSinceEpoch() < from;
}

}  // namespace

std::array<qint64, ActivitySpan::count> ActivitySpan::dayStarts(const Calendar& calendar,
                                                                QDate today, qint64 nowMs)
{
    std::array<qint64, count> began{};
    began[0] = calendar.startOfDay(today).toMSecsSinceEpoch();
    // Every project of a snapshot asks for the same days: where the offset did not change over
    // them, each began a day before the next, without a look-up of the zone per day.
    const bool steady = steadyOffset(calendar.timeZone, began[0] - count * kDay, nowMs);
    for (int n = 1; n < count; ++n)
        began[size_t(n)] = steady ? began[0] - n * kDay
                                  : calendar.startOfDay(today.addDays(-n)).toMSecsSinceEpoch();
    return began;
}

ActivitySpan::ActivitySpan(const std::vector<QDateTime>& dates,
                           const std::optional<QDateTime>& started, const QDateTime& now,
                           const Calendar& calendar)
{
    std::vector<qint64> moments;
    moments.reserve(dates.size());
    for (const QDateTime& date : dates) moments.push_back(date.toMSecsSinceEpoch());
    *this = ofMoments(moments, started, now, calendar);
}

ActivitySpan ActivitySpan::ofMoments(const std::vector<qint64>& moments,
                                     const std::optional<QDateTime>& started, const QDateTime& now,
                                     const Calendar& calendar)
{
    return ofCounts(MomentCounts{{}, moments}, started, now, calendar);
}

ActivitySpan::Days ActivitySpan::Days::of(const QDateTime& now, const Calendar& calendar)
{
    return {now, calendar.startOfDay(now),
            dayStarts(calendar, calendar.day(now), now.toMSecsSinceEpoch()),
            calendar.local(now).addMonths(-4)};
}

ActivitySpan ActivitySpan::ofCounts(const MomentCounts& moments,
                                    const std::optional<QDateTime>& started, const QDateTime& now,
                                    const Calendar& calendar)
{
    return ofCounts(moments, started, Days::of(now, calendar), calendar);
}

ActivitySpan ActivitySpan::ofCounts(const MomentCounts& moments,
                                    const std::optional<QDateTime>& started, const Days& days,
                                    const Calendar& calendar)
{
    ActivitySpan span;
    auto& unit = span.unit;
    auto& slotList = span.slotList;
    slotList.assign(count, std::nullopt);
    const qint64 nowMs = days.now.toMSecsSinceEpoch();
    // No start counts as the distant past.
    const bool hasStart = started.has_value();
    const qint64 start = hasStart ? started->toMSecsSinceEpoch() : 0;

    if (hasStart && nowMs - start < kDayUnitLimit) {
        unit = Unit::day;
        const QDateTime& today = days.today;
        const auto daysAgo = [&](const QDateTime& date) {
            return calendar.daysBetween(calendar.startOfDay(date), today);
        };
        const qint64 startDays = daysAgo(*started);
        for (int i = count - 1; i >= 0; --i)
            slotList[size_t(count - 1 - i)] = startDays < i ? std::nullopt : std::optional<int>(0);
        // Where each of the last days began: a moment's day is the first of them it does not
        // precede, and none of it before the last of them or after now counts. So day n holds
        // the moments from its start up to (not including) the earliest start of the days after
        // it, and today those up to now.
        const std::array<qint64, count>& began = days.began;
        qint64 before = nowMs + 1;
        for (int n = 0; n < count; ++n) {
            const qint64 from = std::max(began[size_t(n)], began[count - 1]);
            auto& slot = slotList[size_t(count - 1 - n)];
            if (slot) *slot += int(moments.in(from, before));
            before = std::min(before, began[size_t(n)]);
        }
        return span;
    }

    bool week = false;
    if (hasStart) week = *started > days.weeksSince;
    unit = week ? Unit::week : Unit::fortnight;
    const qint64 length = week ? kWeek : kFortnight;
    for (int n = count - 1; n >= 0; --n) {
        const qint64 point = nowMs - n * length;
        const bool before = hasStart && point <= start;
        slotList[size_t(count - 1 - n)] = before ? std::nullopt : std::optional<int>(0);
    }
    // Bar k holds the moments up to now whose age, in whole bar widths, is k.
    for (int k = 0; k < count; ++k) {
        auto& slot = slotList[size_t(count - 1 - k)];
        if (slot) *slot += int(moments.aged(nowMs, length, k));
    }
    return span;
}

QString ActivitySpan::caption() const
{
    switch (unit) {
        case Unit::day:
            return QStringLiteral("8 days");
        case Unit::week:
            return QStringLiteral("8 weeks");
        case Unit::fortnight:
            break;
    }
    return QStringLiteral("16 weeks");
}

}  // namespace quorlen
