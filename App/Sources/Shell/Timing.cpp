/*
 * Writes begin and end debug lines, with elapsed milliseconds, around a scoped piece of work and
 * around each completion hold.
 */
#include "Shell/Timing.h"

#include <QLoggingCategory>

namespace quorlen {

namespace {
Q_LOGGING_CATEGORY(timingLog, "quorlen.timing", QtWarningMsg)
}

bool Timing::enabled()
{
    return timingLog().isDebugEnabled();
}

// Fixes m_on for the interval's whole life, so an end line never appears without its begin line.
Timing::Interval::Interval(const char* name, const QString& detail) : m_name(name), m_on(enabled())
{
    if (!m_on) return;
    m_timer.start();
    qCDebug(timingLog).noquote() << "begin" << m_name << detail;
}

Timing::Interval::~Interval()
{
    if (m_on) qCDebug(timingLog).noquote() << "end" << m_name << m_timer.elapsed() << "ms";
}

void Timing::holdChanged(std::optional<qint64> id)
{
    if (m_held && id == m_held) return;
    // end() logs m_held, so going from 5 to 7 must close 5 before the id is replaced.
    if (m_held) end();
    m_held = id;
    if (m_held) begin();
}

void Timing::begin()
{
    m_holdTimer.start();
    if (enabled()) qCDebug(timingLog) << "begin Completion hold" << *m_held;
}

void Timing::end()
{
    if (enabled())
        qCDebug(timingLog) << "end Completion hold" << *m_held << m_holdTimer.elapsed() << "ms";
}

}  // namespace quorlen
