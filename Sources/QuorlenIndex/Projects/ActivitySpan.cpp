#include "Projects/ActivitySpan.h"

#include <array>

namespace quorlen {

namespace {

// In milliseconds.
constexpr qint64 kDayUnitLimit = 1'814'400'000;  // 21 days
constexpr qint64 kWeek = 604'800'000;
constexpr qint64 kFortnight = 1'209'600'000;

}  // namespace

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
    ActivitySpan span;
    auto& unit = span.unit;
    auto& slotList = span.slotList;
    slotList.assign(count, std::nullopt);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // No start counts as the distant past.
    const bool hasStart = started.has_value();
    const qint64 start = hasStart ? started->toMSecsSinceEpoch() : 0;

    if (hasStart && nowMs - start < kDayUnitLimit) {
        unit = Unit::day;
        const QDateTime today = calendar.startOfDay(now);
        const auto daysAgo = [&](const QDateTime& date) {
            return calendar.daysBetween(calendar.startOfDay(date), today);
        };
        const qint64 startDays = daysAgo(*started);
        for (int i = count - 1; i >= 0; --i)
            slotList[size_t(count - 1 - i)] = startDays < i ? std::nullopt : std::optional<int>(0);
        // Where each of the last days began: a moment's day is the first of them it does not
        // precede, found without asking the calendar about every moment.
        const QDate day = calendar.day(now);
        std::array<qint64, count> began{};
        for (int n = 0; n < count; ++n)
            began[size_t(n)] = calendar.startOfDay(day.addDays(-n)).toMSecsSinceEpoch();
        for (const qint64 moment : moments) {
            if (moment > nowMs) continue;
            int n = 0;
            while (n < count && moment < began[size_t(n)]) ++n;
            if (n > count - 1) continue;
            auto& slot = slotList[size_t(count - 1 - n)];
            if (slot) ++*slot;
        }
        return span;
    }

    bool week = false;
    if (hasStart) {
        const QDateTime limit = calendar.local(now).addMonths(-4);
        week = *started > limit;
    }
    unit = week ? Unit::week : Unit::fortnight;
    const qint64 length = week ? kWeek : kFortnight;
    for (int n = count - 1; n >= 0; --n) {
        const qint64 point = nowMs - n * length;
        const bool before = hasStart && point <= start;
        slotList[size_t(count - 1 - n)] = before ? std::nullopt : std::optional<int>(0);
    }
    for (const qint64 moment : moments) {
        if (moment > nowMs) continue;
        const qint64 k = (nowMs - moment) / length;
        if (k > count - 1) continue;
        auto& slot = slotList[size_t(count - 1 - k)];
        if (slot) ++*slot;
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
