#pragma once

#include "Model/FriendlyDate.h"
#include "Model/HealthSignal.h"
#include "Model/Plan.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorlen {

// The short phrases in which a project's health signals and plan are shown on the board, the
// project card and the task lists' group headers.
namespace HealthPhrase {

// "Quiet since …", "Active …" or "Active on …" for recency; "<doc> may be out of date"; "No
// README or LICENSE". `now` decides relative wording and whether a date carries its year.
QString text(const HealthSignal& signal, const FriendlyDate& dates, const QDateTime& now);
// The current phase's name, " · ", its done count, " of " and its total; "Plan complete" when
// no phase is left open.
QString plan(const Plan& plan);
// The recency phrase of a last activity.
QString recency(const QDateTime& lastActivity, bool stale, const FriendlyDate& dates,
                const QDateTime& now);
// The names joined as the locale lists them, with each " and " read as " or ".
QString eitherOf(const QStringList& names, const QLocale& locale);

}  // namespace HealthPhrase

}  // namespace quorlen
