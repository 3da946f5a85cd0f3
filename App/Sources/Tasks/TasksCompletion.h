#pragma once

#include "Model/TestState.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"
#include "Tasks/TasksHold.h"
#include "Tasks/TasksShown.h"
#include "TimerSource.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class Library;
class TasksController;

// Completing rows: the rows shown as finished until they roll off, the completion hold that
// keeps a list still while a completed row shows before it leaves, and the ticks drawn in place
// until the library reads a write back. Owned by the Tasks controller, whose writes it sends;
// bound to the interface thread.
//
// `listChanged()` tells of what the lists are built or drawn from (the finished rows, the held
// list); `rowsChanged()` of the marks on single rows (ticks, the hold count); `holdChanged` gives
// the id of each hold as it starts, and none when it ends.
class TasksCompletion final : public QObject {
    Q_OBJECT

public:
    using Key = TaskListKey;
    using Hold = TasksHold;

    TasksCompletion(TasksController& owner, Library& library, TimerSource& timers,
                    QObject* parent = nullptr);

    const QSet<Key>& finished() const { return m_finished.get(); }
    const std::optional<Hold>& hold() const { return m_hold.get(); }
    // The held list as the views draw it: the list the hold began on, shared, never a copy.
    std::shared_ptr<const TaskList> heldList() const;
    qint64 holds() const { return m_holds.get(); }
    const QHash<Key, bool>& ticked() const { return m_ticked.get(); }

    void toggle(const IndexedItem& item);
    void finishRow(const IndexedItem& item, const TaskList::Group& group, const TaskList& list);
    void finishFocus(const IndexedItem& item, const TaskList& list);
    // Writes the next state of a test line; `option` reverses the direction.
    void stepTest(const IndexedItem& item, TestState from);
    void stepTest(const IndexedItem& item, TestState from, bool option);
    void holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped);
    void tickInPlace(const IndexedItem& item, std::function<void()> write = {},
                     std::function<void()> after = {});
    // The row as it is drawn: a tick in place shows its new state before the read-back.
    IndexedItem drawn(const IndexedItem& item) const;
    // The row of `from` as the hold shows it: flipped when `from` is the held list and the hold
    // flips the row, else as it is.
    IndexedItem held(const IndexedItem& item, const TaskList* from) const;
    // The done and total counts of `list` as drawn, from `counted`, the list's own: the rows the
    // hold shows flipped count in the state they show.
    TasksShown::Progress heldProgress(const std::shared_ptr<const TaskList>& list,
                                      TasksShown::Progress counted) const;
    bool isFading(const IndexedItem& item) const;
    bool isLeavingCard(const IndexedItem& item) const;
    // The list with every row of the item shown in the opposite done state.
    static TaskList flipping(const IndexedItem& item, const TaskList& list);
    static void traceHold(qint64 id, const QString& message);

    // The live list of the held list's view as it was last built: it says where held rows go.
    void noteLive(const std::shared_ptr<const TaskList>& list);
    // A list a view was handed to draw: a hold begun on it shares it rather than copy it.
    void noteShown(const std::shared_ptr<const TaskList>& list);
    // The shared list `list` is, among the held one and those handed to the views lately; null
    // for any other.
    std::shared_ptr<const TaskList> known(const TaskList& list) const;
    // Lets the held rows go at once, so a row shown as done shows its real state again.
    void release();
    // Shows the rows as finished; the keys that were not yet.
    QSet<Key> markFinished(const QSet<Key>& keys);
    void unmarkFinished(const QSet<Key>& keys);
    // Ends the hold and forgets the finished rows, as leaving the panel does.
    void leave();

signals:
    void listChanged();
    void rowsChanged();
    void holdChanged(std::optional<qint64> hold);

private:
    using Signal = void (TasksCompletion::*)();
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value, Signal changed)
    {
        if (field.set(std::move(value))) emit(this->*changed)();
    }
    void onMainThread() const;
    // The shared list `list` is, among those handed to the views lately; else a copy of it.
    std::shared_ptr<const TaskList> shared(const TaskList& list) const;
    // The hold's steps; each stops once the hold is not the one of `id`. Each change of the
    // hold also moves the hold's timed interval along.
    // True when the rows were told of the change (what they draw from the hold changed).
    bool setHold(std::optional<Hold> hold);
    // Moves the standing hold to its next phase (it stays the same hold).
    void nextPhase(const std::function<void(Hold&)>& change);
    void holdCheck(qint64 id, double waited);
    void holdReadBack(qint64 id, double waited);
    void holdDecide(qint64 id, double waited);
    // Sets the arriving phase, or ends the hold once it has arrived.
    void holdStep(qint64 id, bool arriving);
    void tickCheck(const Key& key, qint64 id, qint64 refreshes, double waited,
                   std::function<void()> after);
    void tickEnd(const Key& key, qint64 id, const std::function<void()>& after);

    TasksController& m_owner;
    Library& m_library;
    TimerSource& m_timers;
    Observed<QSet<Key>> m_finished;
    Observed<std::optional<Hold>> m_hold;
    std::vector<std::weak_ptr<const TaskList>> m_shown;  // the lists handed out lately
    Observed<qint64> m_holds;
    std::shared_ptr<const TaskList> m_latestLive;
    Observed<QHash<Key, bool>> m_ticked;
    QHash<Key, qint64> m_tickIDs;
    qint64 m_ticks = 0;
    std::unique_ptr<TimerSource::Pending> m_holdTimer;
    QHash<Key, std::shared_ptr<TimerSource::Pending>> m_tickTimers;
};

}  // namespace quorlen
