#include "Projects/ActivitySpan.h"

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
        for (const QDateTime& date : dates) {
            if (date > now) continue;
            const qint64 n = daysAgo(date);
            if (n < 0 || n > count - 1) continue;
            auto& slot = slotList[size_t(count - 1 - n)];
            if (slot) ++*slot;
        }
        return;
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
    for (const QDateTime& date : dates) {
        if (date > now) continue;
        const qint64 k = (nowMs - date.toMSecsSinceEpoch()) / length;
        if (k > count - 1) continue;
        auto& slot = slotList[size_t(count - 1 - k)];
        if (slot) ++*slot;
    }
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
