#pragma once

#include "Panel/PanelState.h"
#include "Paths/RootPath.h"
#include "Rows/RefusalText.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "Tasks/SearchRequest.h"
#include "Tasks/TasksShown.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class Calendar;
class Clock;
class Library;
class Preferences;
class SquashNotices;
class TasksChoices;
class TasksCompletion;
class TasksController;
class TasksDetail;
class TasksEditors;
class TasksFocus;
class TasksScopes;
class TasksSelection;
class TasksSnoozes;
class TasksTriage;
class TasksWriter;

// What the rows, cards and pages of the task lists read: the parts' state, read only, the lists
// they draw and the signals that say when to read again. Views take this and the intents,
// never the controller: whatever they change goes through the intents and comes back here.
// A child of the controller; bound to the interface thread.
class TasksState final : public QObject {
    Q_OBJECT

public:
    using SharedList = std::shared_ptr<const TaskList>;

    // The next tasks of a project with its count of open tasks.
    struct Next {
        TaskList list;
        qsizetype open = 0;
    };

    explicit TasksState(TasksController& owner);

    const Library& library() const;
    const Preferences& preferences() const;
    // The clock the lists read the current moment from.
    const Clock& timeSource() const;
    const Calendar& calendar() const;
    SquashNotices* notices() const;

    const TasksFocus& focusQueue() const;
    const TasksCompletion& completion() const;
    const TasksWriter& writer() const;
    const TasksDetail& detail() const;
    const TasksEditors& editors() const;
    const TasksSelection& selecting() const;
    const TasksSnoozes& snoozes() const;
    const TasksTriage& triage() const;
    const TasksChoices& choices() const;
    const TasksScopes& scopes() const;
    const TasksShown& shownState() const;
    const std::optional<RefusalText>& testFoldersRefusal() const;

    // The list's ticked and all tasks, counted now.
    TasksShown::Progress progress(const TaskList& list) const;
    // The project another of the item's tags tracks it in, when not the group's own.
    std::optional<RootPath> trackedElsewhere(const IndexedItem& item,
                                             const TaskList::Group& group) const;
    QString projectName(const RootPath& project) const;
    bool asksForFocus(const TaskList& list) const;
    // The open, unsnoozed #p0 items of the latest snapshot.
    std::vector<IndexedItem> p0() const;

    // Lists, built or taken from the build cache; null while the library holds no snapshot.
    SharedList list(const TaskList::Scope& scope, bool tasks, bool ideas, const SearchQuery& search,
                    const std::optional<ShowFile>& files, const std::optional<RootPath>& within,
                    const std::optional<TaskList::Pick>& pick, bool looking,
                    const QDateTime& now) const;
    SharedList list(const PanelState& state) const;
    // Builds ahead the list for the panel's typed search that the typing delay holds back.
    void prepare(const PanelState& state) const;
    // The list as a view shows it now: held rows kept, leaving rows marked.
    SharedList displayed(const SharedList& list) const;
    SharedList shown(const SharedList& list, const QString& view) const;
    std::optional<IndexedItem> todayFocus() const;
    std::optional<IndexedItem> focus(const RootPath& project) const;
    std::optional<Next> next(const RootPath& project) const;
    std::vector<IndexedItem> todayFinished(const std::optional<RootPath>& within) const;

signals:
    // Something a built list depends on changed: views build their lists again.
    void listInputsChanged();
    void selectionChanged();
    // Refusals, confirmations, picks, ticks and the other per-row marks.
    void rowStateChanged();
    void cardChanged();
    // The add-task row, renames, rounds, phase squashes and the other inline editors.
    void editorsChanged();
    void detailChanged();

private:
    TasksController& m_owner;
};

}  // namespace quorlen
