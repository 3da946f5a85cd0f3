/*
 * Turns the choice of how long done lines stay into stored text and back, and into the moment a
 * line leaves. Saved text is tried against the older words first and then matched exactly against
 * what `toRaw` writes, so both directions share one spelling. The leaving moment uses the fixed
 * delay where there is one and the calendar otherwise.
 */
#include "TaskList/ClearFinished.h"

#include <array>

namespace quorlen {

namespace {

// `fromRaw` searches this list, so a case left out here would be written by `toRaw` but not read
// back.
constexpr std::array kAllClears = {ClearFinished::fiveMinutes, ClearFinished::fifteenMinutes,
                                   ClearFinished::nextDay};

}  // namespace

QString toRaw(ClearFinished clear)
{
    switch (clear) {
        case ClearFinished::fiveMinutes:
            return QStringLiteral("fiveMinutes");
        case ClearFinished::fifteenMinutes:
            return QStringLiteral("fifteenMinutes");
        case ClearFinished::nextDay:
            return QStringLiteral("nextDay");
    }
    return {};
}

template <>
std::optional<ClearFinished> fromRaw<ClearFinished>(QStringView raw)
{
    for (const ClearFinished clear : kAllClears) {
        if (raw == toRaw(clear)) return clear;
    }
    return std::nullopt;
}

template <>
std::span<const ClearFinished> allCases<ClearFinished>()
{
    // The array has static storage, so the span stays valid after the return.
    return kAllClears;
}

std::optional<ClearFinished> clearFinishedFromSaved(QStringView saved)
{
    // Older words are only read: a saved "oneHour" becomes `fifteenMinutes`, a delay of 900
    // seconds, and `toRaw` then writes the newer word.
    if (saved == u"oneMinute" || saved == u"threeMinutes") return ClearFinished::fiveMinutes;
    if (saved == u"oneHour") return ClearFinished::fifteenMinutes;
    if (saved == u"endOfDay") return ClearFinished::nextDay;
    return fromRaw<ClearFinished>(saved);
}

std::optional<qint64> delay(ClearFinished clear)
{
    switch (clear) {
        case ClearFinished::fiveMinutes:
            return 300;
        case ClearFinished::fifteenMinutes:
            return 900;
        case ClearFinished::nextDay:
            return std::nullopt;
    }
    return std::nullopt;
}

QDateTime clears(ClearFinished clear, const QDateTime& doneAt, const Calendar& calendar)
{
    // Done at 10:00:00 with `fiveMinutes` gives 10:05:00, whatever the calendar says.
    if (const std::optional<qint64> seconds = delay(clear)) return doneAt.addSecs(*seconds);
    const QDate day = calendar.day(doneAt);
    if (!day.isValid()) return doneAt;
    // Two calendar days from the start of the done day: the line stays through the whole next
    // day.
    const QDateTime next = calendar.startOfDay(day.addDays(2));
    return next.isValid() ? next : doneAt;
}

}  // namespace quorlen
