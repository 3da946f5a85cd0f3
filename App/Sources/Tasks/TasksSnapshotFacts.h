#pragma once

#include "Model/Calendar.h"
#include "Projects/PickerEntry.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/QuietProjects.h"
#include "TaskList/ClearFinished.h"
#include "TaskList/TaskList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// What the Tasks controller reads of one snapshot again and again, worked out once for the
// snapshot, or once for the snapshot and the day where snoozes matter (a snooze ends only when
// a day begins). Everything points into the snapshot, which the caller keeps alive while it
// reads. Made on any thread (the controller makes the next snapshot's on the pool), then read
// and filled in on the interface thread only.
class TasksSnapshotFacts {
public:
    explicit TasksSnapshotFacts(const std::shared_ptr<const IndexSnapshot>& snapshot);

    // Whether these are the facts of that snapshot (and not of an earlier one at its address).
    bool isOf(const IndexSnapshot& snapshot) const
    {
        return m_of == &snapshot && !m_weak.expired();
    }

    // The named project scopes in picker order.
    const std::vector<TaskList::NamedScope>& scopes() const { return m_scopes; }
    // The first scope of that name.
    std::optional<TaskList::Scope> scope(const QString& name) const;
    // The first name of a project scope.
    std::optional<QString> name(const RootPath& project) const;
    bool isScope(const RootPath& project) const { return m_nameByProject.contains(project); }
    const ProjectInfo* project(const RootPath& ref) const;
    // The position of the watched folder among the snapshot's folders (its first); none when
    // it is not one of them.
    std::optional<qsizetype> rootPosition(const QString& root) const;
    const RootInfo* root(const QString& id) const;
    // The keys of the open, unsnoozed focus items of the day of `now`.
    const QSet<TaskListKey>& openFocusKeys(const QDateTime& now, const Calendar& calendar);
    // The first item with that key (same folder, path, anchor text and heading); null when
    // the snapshot holds none. Each key is looked for once per snapshot.
    const IndexedItem* item(const TaskListKey& key);
    // Looks for all of `keys` in one pass, so that later asks are lookups.
    void findItems(const QList<TaskListKey>& keys);
    // The open, unsnoozed #p0 items (not tagged headings, not tests) by folder, path and line.
    const TaskListRows& p0(const QDateTime& now, const Calendar& calendar);
    // The same narrowed to tasks and to ideas as asked, as rows every list with the #p0 card
    // shares: made once per snapshot, day and choice, and the whole rows when all are kept.
    const TaskListRows& p0(const QDateTime& now, const Calendar& calendar, bool tasks, bool ideas);
    const QuietProjects& quiet(const QDateTime& now, const Calendar& calendar);

    // A done row that can roll off and be counted, with its roll-off time.
    struct RollOff {
        QDateTime at;
        const IndexedItem* item = nullptr;
    };
    // The rows that count when they roll off, by roll-off time.
    const std::vector<RollOff>& rollOffs(ClearFinished clear, const Calendar& calendar);

    // What the project picker shows of this snapshot, made by the controller on first use:
    // the nesting depth of each project scope's name, and the entries in their order with no
    // project quiet (whether one is depends on the moment).
    std::optional<QHash<QString, int>> depths;
    std::optional<std::vector<PickerEntry>> picker;

private:
    const IndexSnapshot* m_of = nullptr;
    std::weak_ptr<const IndexSnapshot> m_weak;
    std::vector<TaskList::NamedScope> m_scopes;
    QHash<QString, qsizetype> m_scopeByName;
    QHash<RootPath, qsizetype> m_nameByProject;
    QHash<RootPath, const ProjectInfo*> m_projects;
    QHash<QString, qsizetype> m_rootPositions;

    template <class T>
    struct OfDay {
        QDate day;
        T value;
    };
    std::optional<OfDay<QSet<TaskListKey>>> m_focusKeys;
    QHash<TaskListKey, const IndexedItem*> m_items;  // the items found by key, null for none
    std::optional<OfDay<TaskListRows>> m_p0;
    std::array<std::optional<OfDay<TaskListRows>>, 4> m_p0Kinds;  // by tasks, then ideas
    std::optional<OfDay<QuietProjects>> m_quiet;
    struct RollOffs {
        ClearFinished clear;
        Calendar calendar;
        std::vector<RollOff> rows;
    };
    std::optional<RollOffs> m_rollOffs;
};

}  // namespace quorlen
