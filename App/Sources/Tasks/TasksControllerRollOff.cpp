#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Rows/SquashNotices.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace quorlen {

namespace {

// The roll-off timer fires this long after the row's time, so the build it wakes sees it gone.
constexpr qint64 clearMargin = 50;

}  // namespace

std::optional<QDateTime> TasksController::clearAt() const
{
    return m_clearTimer ? m_clearAt : std::nullopt;
}

void TasksController::scheduleClear(const std::optional<QDateTime>& at)
{
    if (!at) return;
    if (m_clearTimer && m_clearAt && *m_clearAt <= *at) return;
    m_clearTimer.reset();
    const QDateTime now = m_clock.now();
    const qint64 wait = std::max<qint64>(0, now.msecsTo(*at)) + clearMargin;
    m_clearAt = now.addMSecs(wait);
    // The timer belongs to the controller: once the controller is gone it never fires.
    m_clearTimer = m_timers->after(std::chrono::milliseconds(wait), [this] {
        onMainThread();
        // Keeps the handle alive until the action is over.
        const auto firing = std::move(m_clearTimer);
        m_clearAt.reset();
        const QDateTime fired = m_clock.now();
        noteRollOff(fired);
        m_builds->forgetRecent();
        // Every list asks again, so the rows whose time has come leave, and the next build arms
        // the timer for the following row.
        assign(m_clockField, fired, &TasksController::listInputsChanged);
    });
}

void TasksController::noteRollOff(const QDateTime& now)
{
    onMainThread();
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return;
    const ClearFinished clear = m_preferences.clearFinished();
    const QDateTime from = m_rollCounted;
    m_rollCounted = now;
    if (!(from < now)) return;

    // Only the rows whose time falls in (from, now] are looked at, found by halving the rows
    // kept in roll-off order for the snapshot.
    using RollOff = TasksSnapshotFacts::RollOff;
    const std::vector<RollOff>& rows = facts(snapshot).rollOffs(clear, m_calendar);
    const auto first =
        std::upper_bound(rows.begin(), rows.end(), from,
                         [](const QDateTime& at, const RollOff& row) { return at < row.at; });
    const auto last =
        std::upper_bound(first, rows.end(), now,
                         [](const QDateTime& at, const RollOff& row) { return at < row.at; });
    QSet<Key> counted;
    int sorted = 0;
    for (auto row = first; row != last; ++row) {
        const Key key = TaskList::key(*row->item);
        if (m_rolledBack.get().contains(key) || counted.contains(key)) continue;
        counted.insert(key);
        if (row->item->item.kind == ItemKind::triage) ++sorted;
    }
    if (counted.isEmpty() || !m_notices) return;

    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    part.count = int(counted.size());
    part.automatic = true;
    part.sorted = sorted;
    m_notices->add(SquashNotices::Kind::tasks, part);
    QPointer<TasksController> self(this);
    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    const QUuid entry = m_library.recordAppSide(false, [self, notices, counted, id] {
        if (self)
            self->assign(self->m_rolledBack, self->m_rolledBack.get() + counted,
                         &TasksController::listInputsChanged);
        if (notices) notices->undid(SquashNotices::Kind::tasks, id);
    });
    m_notices->attach(SquashNotices::Kind::tasks, id, entry);
}

}  // namespace quorlen
