#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Library.h"
#include "Paths/RootPath.h"
#include "Projects/PickerEntry.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksSnapshotFacts.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;
class Library;
class Preferences;

// The scopes of the task lists and the project picker, answered from facts of the library's
// latest snapshot that are made on the pool as each snapshot arrives. Owned by the Tasks
// controller; bound to the interface thread.
class TasksScopes final : public QObject {
    Q_OBJECT

public:
    TasksScopes(Library& library, Preferences& preferences, const Clock& clock,
                const Calendar& calendar, QObject* parent = nullptr);

    std::optional<TaskList::Scope> scope(const QString& name) const;
    std::optional<QString> scopeName(const TaskList::Scope& scope) const;
    QStringList projectScopeNames() const;
    QHash<QString, int> scopeDepths() const;
    std::vector<PickerEntry> pickerEntries() const;
    QSet<RootPath> quietProjects() const;
    // How many snapshots' facts were made on the pool and taken up before first use.
    qint64 factsPrepared() const { return m_factsPrepared; }
    // The facts of the snapshot: those made on the pool when it arrived, else worked out now.
    TasksSnapshotFacts& facts(const std::shared_ptr<const IndexSnapshot>& snapshot) const;
    // The library's work for each new snapshot before it is shown: the facts the first page
    // drawn from it reads (the day's #p0 and focus items, the picker, the files being edited)
    // made on the pool and taken up here as the snapshot is published.
    Library::Warm warm();
    // Those facts of a snapshot, made on any thread.
    static std::shared_ptr<TasksSnapshotFacts> prepared(
        const std::shared_ptr<const IndexSnapshot>& snapshot, const QDateTime& now,
        const Calendar& calendar);
    // Whether the facts the lists are built from are there for the library's snapshot: a large
    // snapshot's are made on the pool as it arrives (`factsReady` tells when), a small one's
    // cost little enough to be worked out when first asked.
    bool ready() const;
    // The keys of items the next snapshot's facts look for while they are made on the pool.
    void setSought(std::function<QList<TaskListKey>()> sought) { m_sought = std::move(sought); }
    // What a large snapshot's facts lead to that the lists read next, worked out on the pool
    // before the facts count as ready: asked here as the facts are taken up, it gives the work
    // for the pool (none when there is nothing to do), which gives what is taken up back here.
    using FollowWork = std::function<std::function<void()>()>;
    using Follow = std::function<FollowWork(TasksSnapshotFacts& facts)>;
    void setFollow(Follow follow) { m_follow = std::move(follow); }

signals:
    // The facts of the library's snapshot were made.
    void factsReady();

private:
    // Makes the facts of the library's latest snapshot on the pool, one snapshot at a time.
    void prepareFacts();
    // `prepare`: made by `prepareFacts` (else by the library's warm work).
    void factsMade(std::shared_ptr<TasksSnapshotFacts> made, bool prepare);
    // The picker's entries of a snapshot, none quiet.
    static std::vector<PickerEntry> pickerBase(const IndexSnapshot& snapshot,
                                               TasksSnapshotFacts& known);
    // The nesting depth of each project scope's name.
    static QHash<QString, int> depthsOf(TasksSnapshotFacts& known);
    // Starts the follow-up of the facts just taken up of a large snapshot; false when there
    // is none.
    bool follow(const IndexSnapshot& snapshot);

    Library& m_library;
    Preferences& m_preferences;
    const Clock& m_clock;
    const Calendar& m_calendar;
    // Facts of the latest snapshot the requests read many times.
    mutable std::shared_ptr<TasksSnapshotFacts> m_facts;
    std::function<QList<TaskListKey>()> m_sought;
    Follow m_follow;
    // The follow-up under way on the pool for the facts held; 0 when none.
    qint64 m_following = 0;
    qint64 m_follows = 0;
    bool m_preparing = false;
    bool m_prepareAgain = false;
    qint64 m_factsPrepared = 0;
};

}  // namespace quorlen
