#pragma once

#include "Model/Calendar.h"
#include "Model/SnoozeDay.h"
#include "TaskList/SnoozeLength.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace quorlen {

// What the snooze menu and the date picker read when they are drawn: the default length from
// the settings, the moment, the calendar and how a day is named in the menu.
struct SnoozeContext {
    SnoozeLength length = SnoozeLength::oneDay;
    QDateTime now;
    Calendar calendar;
    std::function<QString(const SnoozeDay&)> dayText;
};

}  // namespace quorlen
