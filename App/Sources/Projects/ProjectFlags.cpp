/*
 * Works out one project's health flags and, for each flag, the task that tracks it, and keeps the
 * last answer. The entry point compares its arguments with those of the kept answer and hands that
 * back when they agree. Otherwise it stores the new arguments, builds the flags from the snapshot,
 * and then matches tasks to them by position. Only one answer is held, so asking for two projects
 * in turn works it out each time.
 */
#include "Projects/ProjectFlags.h"

#include "Projects/HealthTasks.h"
#include "Snapshot/IndexSnapshot.h"

namespace quorlen {

std::vector<ProjectHealth> ProjectFlags::others(const IndexSnapshot& snapshot,
                                                const RootPath& project)
{
    std::vector<ProjectHealth> made;
    for (auto it = snapshot.health().cbegin(); it != snapshot.health().cend(); ++it) {
        // Same watched folder, but not the project itself.
        if (it.key().root != project.root || it.key().path == project.path) continue;
        const auto info = snapshot.project(it.key());
        // A health entry whose project the snapshot does not hold is skipped, like one without
        // git.
        if (info && info->project.signalSet.contains(Project::Signal::git))
            made.push_back(it.value());
    }
    return made;
}

std::vector<std::optional<IndexedItem>> ProjectFlags::tracking(const std::vector<HealthFlag>& flags,
                                                               const ItemsView& located,
                                                               const RootPath& project,
                                                               const QByteArray& stored)
{
    // One element per flag, in the flags' order, empty where nothing is remembered; the matching
    // relies on equal positions.
    std::vector<std::optional<TaskListKey>> remembered;
    remembered.reserve(flags.size());
    for (const HealthFlag& flag : flags)
        remembered.push_back(
            HealthTasks::remembered(stored, HealthFlag::entryKey(project, flag.id)));
    return HealthFlag::tracking(flags, located, remembered);
}

// The returned reference points into this object, so a later call with other arguments changes
// what it shows.
const ProjectFlags::Entry& ProjectFlags::of(const std::shared_ptr<const IndexSnapshot>& snapshot,
                                            const RootPath& project, const QByteArray& stored,
                                            const FriendlyDate& dates, const QDateTime& now,
                                            bool withOthers)
{
    const QDate day = dates.calendar.day(now);
    // The address alone is not enough, since a new snapshot can be allocated where a freed one
    // was; the weak pointer tells that the old one is gone. A null snapshot leaves the weak
    // pointer empty, which counts as expired, so it is not a hit.
    const bool same = m_valid && snapshot.get() == m_snapshotAt && !m_snapshot.expired() &&
                      m_project == project && m_stored == stored && m_day == day &&
                      m_withOthers == withOthers;
    if (same) return m_entry;
    // Cleared before the null check below, so that without a snapshot the previous project's flags
    // do not linger.
    m_entry = {};
    m_snapshot = snapshot;
    m_snapshotAt = snapshot.get();
    m_project = project;
    m_stored = stored;
    m_day = day;
    m_withOthers = withOthers;
    m_valid = true;
    if (!snapshot) return m_entry;
    const auto found = snapshot->health().constFind(project);
    const std::optional<ProjectHealth> health =
        found == snapshot->health().cend() ? std::nullopt : std::optional(found.value());
    m_entry.flags = HealthFlag::flags(
        health, snapshot->project(project),
        withOthers ? others(*snapshot, project) : std::vector<ProjectHealth>{}, dates, now);
    m_entry.tracked = tracking(m_entry.flags, snapshot->items(project).located, project, stored);
    return m_entry;
}

}  // namespace quorlen
