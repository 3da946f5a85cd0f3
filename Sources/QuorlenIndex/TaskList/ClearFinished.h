#pragma once

#include "Model/Calendar.h"
#include "Text/RawValue.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorlen {

// When done lines (and old clipboard copies) leave the lists. Stored by its raw value, the case
// name; older stored words are still read (`clearFinishedFromSaved`).
enum class ClearFinished {
    fiveMinutes,     // also read from "oneMinute" and "threeMinutes"
    fifteenMinutes,  // also read from "oneHour"
    nextDay,         // also read from "endOfDay"
};

QString toRaw(ClearFinished clear);
// Exactly one of the three raw values (letter case counts); none otherwise.
template <>
std::optional<ClearFinished> fromRaw<ClearFinished>(QStringView raw);
template <>
std::span<const ClearFinished> allCases<ClearFinished>();

// A stored word: the older words map to the case that replaced them, anything else is read as a
// raw value.
std::optional<ClearFinished> clearFinishedFromSaved(QStringView saved);

// How many seconds a done line stays: 300 or 900; none for `nextDay`.
std::optional<qint64> delay(ClearFinished clear);

// When a line done at `doneAt` leaves the list: after the delay, or for `nextDay` at the start
// of the day after the next calendar day (`doneAt` itself when that day cannot be worked out).
QDateTime clears(ClearFinished clear, const QDateTime& doneAt, const Calendar& calendar);

inline size_t qHash(ClearFinished clear, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(clear), seed);
}

}  // namespace quorlen
