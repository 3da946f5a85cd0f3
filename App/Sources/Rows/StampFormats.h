#pragma once

#include "Model/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace quorlen {

// The date texts of row stamps, written by the locale's own patterns. Each formatter (one per
// skeleton, locale and time zone) is made once and kept: stamps are formatted on every redraw.
namespace StampFormats {

// The moment by the locale's best pattern for a UTS #35 skeleton ("EEE", "MMMd", "yMMMd").
QString skeleton(const QDateTime& moment, QStringView skeleton, const Calendar& calendar,
                 const QLocale& locale);
// The time of the moment alone, in the locale's short time style.
QString shortTime(const QDateTime& moment, const Calendar& calendar, const QLocale& locale);

}  // namespace StampFormats
}  // namespace quorlen
