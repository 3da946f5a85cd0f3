/*
 * Builds lookup tables over one snapshot up front and works out the answers that depend on a day
 * or a setting when they are first asked for. The tables hold positions in the scope list or in
 * the snapshot's folders, and pointers to its own entries. Only a weak reference to the snapshot
 * is kept, so those pointers last no longer than the caller's own hold on it. Each late answer is
 * stored with the day or setting it was made for and is replaced on a mismatch, so a returned
 * reference shows new contents after a call with another one.
 */
#include "Tasks/TasksSnapshotFacts.h"

#include <algorithm>

namespace quorlen {

// The snapshot is read at once without a check, so it must not be null.
TasksSnapshotFacts::TasksSnapshotFacts(const std::shared_ptr<const IndexSnapshot>& snapshot)
    : m_of(snapshot.get()), m_weak(snapshot)
{
    m_scopes = TaskList::scopes(*snapshot);
    // The first entry wins in each table. With two projects named Home at positions 0 and 3, the
    // name leads to 0, while each project's path still leads to its own position, so both answer
    // Home when asked for their name.
    for (qsizetype at = 0; at < qsizetype(m_scopes.size()); ++at) {
        const auto& [name, scope] = m_scopes[size_t(at)];
        if (!m_scopeByName.contains(name)) m_scopeByName.insert(name, at);
        if (scope.isProject() && !m_nameByProject.contains(scope.project))
            m_nameByProject.insert(scope.project, at);
    }
    // The address of the snapshot's own entry is stored, not a copy.
    for (const ProjectInfo& info : snapshot->projects())
        if (!m_projects.contains(info.ref)) m_projects.insert(info.ref, &info);
    for (qsizetype at = 0; at < qsizetype(snapshot->roots().size()); ++at)
        if (!m_rootPositions.contains(snapshot->roots()[size_t(at)].id))
            m_rootPositions.insert(snapshot->roots()[size_t(at)].id, at);
}

std::optional<TaskList::Scope> TasksSnapshotFacts::scope(const QString& name) const
{
    const auto found = m_scopeByName.constFind(name);
    if (found == m_scopeByName.cend()) return std::nullopt;
    return m_scopes[size_t(*found)].second;
}

std::optional<QString> TasksSnapshotFacts::name(const RootPath& project) const
{
    const auto found = m_nameByProject.constFind(project);
    if (found == m_nameByProject.cend()) return std::nullopt;
    return m_scopes[size_t(*found)].first;
}

const ProjectInfo* TasksSnapshotFacts::project(const RootPath& ref) const
{
    return m_projects.value(ref, nullptr);
}

std::optional<qsizetype> TasksSnapshotFacts::rootPosition(const QString& root) const
{
    const auto found = m_rootPositions.constFind(root);
    if (found == m_rootPositions.cend()) return std::nullopt;
    return *found;
}

const RootInfo* TasksSnapshotFacts::root(const QString& id) const
{
    // Null stands both for an unknown folder and for a snapshot that is gone. The lock ends with
    // this call, so it does not keep the returned folder alive.
    const auto at = rootPosition(id);
    if (!at) return nullptr;
    const auto snapshot = m_weak.lock();
    return snapshot ? &snapshot->roots()[size_t(*at)] : nullptr;
}

const QSet<TaskListKey>& TasksSnapshotFacts::openFocusKeys(const QDateTime& now,
                                                           const Calendar& calendar)
{
    const QDate day = calendar.day(now);
    // Two calls on the same calendar day share one set; the first call on another day makes it
    // anew from the same snapshot.
    if (!m_focusKeys || m_focusKeys->day != day) {
        QSet<TaskListKey> keys;
        if (const auto snapshot = m_weak.lock())
            for (const IndexedItem& item : snapshot->openFocusItems(now, calendar))
                keys.insert(TaskList::key(item));
        m_focusKeys = OfDay<QSet<TaskListKey>>{day, std::move(keys)};
    }
    return m_focusKeys->value;
}

const IndexedItem* TasksSnapshotFacts::item(const TaskListKey& key)
{
    // A stored null means the key was already looked for without success, so presence in the table
    // decides here, not the value. An unknown key costs a pass over the items, which is why
    // several keys are better given to findItems together.
    if (!m_items.contains(key)) findItems({key});
    return m_items.value(key, nullptr);
}

void TasksSnapshotFacts::findItems(const QList<TaskListKey>& keys)
{
    QList<TaskListKey> sought;
    for (const TaskListKey& key : keys)
        if (!m_items.contains(key)) {
            // The null goes in before the search: it records a miss in advance and drops repeats
            // within the request. For keys A, A, B, only A and B are sought.
            m_items.insert(key, nullptr);
            sought.push_back(key);
        }
    const auto snapshot = m_weak.lock();
    if (sought.isEmpty() || !snapshot) return;
    // Only rows whose anchor text is as long as a sought one's are compared further.
    QSet<qsizetype> lengths;
    for (const TaskListKey& key : sought) lengths.insert(key.text.size());
    // Counts the sought keys still without an item, so that the pass can end as soon as it reaches
    // zero.
    qsizetype left = sought.size();
    for (const IndexedItem& item : snapshot->items()) {
        if (!lengths.contains(item.item.anchor.text.size())) continue;
        for (const TaskListKey& key : sought) {
            if (item.root != key.file.root || item.item.path != key.file.path ||
                item.item.anchor.text != key.text || item.item.anchor.heading != key.heading)
                continue;
            // The entry exists already, so this lookup adds nothing to the table. Only the first
            // match is stored and counted; counting a second item with the same key would end the
            // pass while another key was still unfound.
            const IndexedItem*& found = m_items[key];
            if (!found) {
                found = &item;
                --left;
            }
        }
        if (left == 0) break;
    }
}

const TaskListRows& TasksSnapshotFacts::p0(const QDateTime& now, const Calendar& calendar)
{
    const QDate day = calendar.day(now);
    if (!m_p0 || m_p0->day != day) {
        // Shared with the snapshot's items: on a large workspace there are thousands, and each
        // snapshot's facts (the shown one's and the next one's) would hold copies of them all.
        TaskListRows::Shared rows;
        if (const auto snapshot = m_weak.lock()) {
            const std::shared_ptr<const SnapshotItems> items = snapshot->sharedItems();
            for (const IndexedItem& indexed : *items) {
                const Item& item = indexed.item;
                const std::optional<Priority> priority = item.priority();
                // An item without a priority is left out here too, before the value is read.
                if (!priority || *priority != Priority::p0 || item.isDone()) continue;
                if (item.source.kind == ItemSource::Kind::taggedHeading || item.testState())
                    continue;
                if (item.isSnoozed(now, calendar)) continue;
                rows.emplace_back(items, indexed);
            }
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TaskListSharedItem& x, const TaskListSharedItem& y) {
                             const IndexedItem& a = x.get();
                             const IndexedItem& b = y.get();
                             if (a.root != b.root) return a.root < b.root;
                             if (a.item.path != b.item.path) return a.item.path < b.item.path;
                             return a.item.line < b.item.line;
                         });
        m_p0 = OfDay<TaskListRows>{day, TaskListRows(std::move(rows))};
    }
    return m_p0->value;
}

const TaskListRows& TasksSnapshotFacts::p0(const QDateTime& now, const Calendar& calendar,
                                           bool tasks, bool ideas)
{
    const QDate day = calendar.day(now);
    // Each choice has its own slot: neither is 0, ideas alone 1, tasks alone 2, both 3. Switching
    // between choices on one day therefore discards nothing.
    std::optional<OfDay<TaskListRows>>& kept = m_p0Kinds[size_t(tasks) * 2 + size_t(ideas)];
    if (!kept || kept->day != day) {
        const TaskListRows& all = p0(now, calendar);
        const auto keeps = [&](const IndexedItem& item) {
            // Every kind other than an idea goes by the tasks choice.
            return item.item.kind == ItemKind::idea ? ideas : tasks;
        };
        // This also holds when there are no rows at all, so an empty list is passed on as it is,
        // whatever was asked for.
        if (std::ranges::all_of(all, keeps)) {
            kept = OfDay<TaskListRows>{day, all};
        } else {
            TaskListRows::Shared rows;
            for (const TaskListSharedItem& row : all.rows())
                if (keeps(row.get())) rows.push_back(row);
            kept = OfDay<TaskListRows>{day, TaskListRows(std::move(rows))};
        }
    }
    return kept->value;
}

const QuietProjects& TasksSnapshotFacts::quiet(const QDateTime& now, const Calendar& calendar)
{
    const QDate day = calendar.day(now);
    if (!m_quiet || m_quiet->day != day) {
        const auto snapshot = m_weak.lock();
        // With the snapshot gone, an empty result is kept for the day.
        m_quiet = OfDay<QuietProjects>{
            day, snapshot ? QuietProjects::of(*snapshot, now, calendar) : QuietProjects()};
    }
    return m_quiet->value;
}

const std::vector<TasksSnapshotFacts::RollOff>& TasksSnapshotFacts::rollOffs(
    ClearFinished clear, const Calendar& calendar)
{
    // Kept by setting and calendar, not by day: the roll-off time is worked out from when the item
    // was done, and the present moment plays no part.
    if (!m_rollOffs || m_rollOffs->clear != clear || !(m_rollOffs->calendar == calendar)) {
        std::vector<RollOff> rows;
        if (const auto snapshot = m_weak.lock()) {
            for (const IndexedItem& indexed : snapshot->items()) {
                const Item& item = indexed.item;
                if (!item.isDone() || item.kind == ItemKind::principle) continue;
                // The done time is tested here because the next line reads it unconditionally.
                if (indexed.doneBeforeFirstRead || indexed.squashed || !indexed.doneSince) continue;
                rows.push_back(RollOff{clears(clear, *indexed.doneSince, calendar), &indexed});
            }
        }
        // Rows that roll off at the same moment stay in the snapshot's order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RollOff& a, const RollOff& b) { return a.at < b.at; });
        m_rollOffs = RollOffs{clear, calendar, std::move(rows)};
    }
    return m_rollOffs->rows;
}

}  // namespace quorlen
