/*
 * Finds quiet projects in two steps. `of` keeps the projects with a recorded last activity and no
 * urgent item, and `quiet` then compares those stored times with a cut-off. `quietProjects` runs
 * both with the same `now`. The result of `of` holds its own pairs, so `quiet` needs no snapshot.
 */
#include "Snapshot/QuietProjects.h"

#include "Snapshot/ProjectLists.h"

namespace quorlen {

namespace {

bool urgent(const Item& item, const QDateTime& now, const Calendar& calendar)
{
    if (item.isDone()) return false;
    // The priority of the line itself wins over the one it inherits.
    const std::optional<Priority> priority = item.priority();
    // Focus is enough whatever the priority; an item without focus must have a priority, and it
    // must be p0.
    if (!item.isFocus() && !(priority && *priority == Priority::p0)) return false;
    return !item.isSnoozed(now, calendar);
}

}  // namespace

QuietProjects QuietProjects::of(const IndexSnapshot& snapshot, const QDateTime& now,
                                const Calendar& calendar)
{
    QuietProjects made;
    for (const ProjectInfo& info : snapshot.projects()) {
        const auto health = snapshot.health().constFind(info.ref);
        if (health == snapshot.health().cend() || !health->lastActivity) continue;
        const ProjectLists& lists = snapshot.items(info.ref);
        const auto anyUrgent = [&](const ItemsView& items) {
            for (const IndexedItem& indexed : items)
                if (urgent(indexed.item, now, calendar)) return true;
            return false;
        };
        if (anyUrgent(lists.located) || anyUrgent(lists.tagged)) continue;
        made.m_calm.emplace_back(info.ref, *health->lastActivity);
    }
    return made;
}

QSet<RootPath> QuietProjects::quiet(int staleDays, const QDateTime& now) const
{
    // Widened before multiplying, since an `int` product would overflow from 24,856 days on. For
    // 14 days the cut-off lies 1,209,600 seconds before `now`.
    const QDateTime cutoff = now.addSecs(-qint64(staleDays) * 86'400);
    QSet<RootPath> quiet;
    // A project last active exactly at the cut-off is not quiet yet.
    for (const auto& [project, lastActivity] : m_calm)
        if (lastActivity < cutoff) quiet.insert(project);
    return quiet;
}

QSet<RootPath> quietProjects(const IndexSnapshot& snapshot, int staleDays, const QDateTime& now,
                             const Calendar& calendar)
{
    return QuietProjects::of(snapshot, now, calendar).quiet(staleDays, now);
}

}  // namespace quorlen
