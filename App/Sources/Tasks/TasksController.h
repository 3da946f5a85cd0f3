#pragma once

#include "Panel/PanelState.h"
#include "Rows/HeadingAction.h"
#include "Tasks/ControllerIntents.h"
#include "Tasks/TasksBuilds.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksProjectMenus.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksScopes.h"
#include "Tasks/TasksSelection.h"
#include "Tasks/TasksShown.h"
#include "Tasks/TasksSnoozes.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksTriage.h"
#include "Tasks/TasksWriter.h"
#include "Tasks/TodaySquash.h"
#include "Tasks/WhenAnswered.h"
#include "TimerSource.h"

#include <QObject>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class Library;
class Preferences;
class SquashNotices;

// The one controller behind the Today and Tasks tabs: the state the lists are built from and
// drawn with, the choices remembered across launches, the keyboard and the selection, list
// queries and copies. Bound to the interface thread; knows no widget.
//
// Observed fields notify only when their value changes. Every field that can alter a built
// list announces `listInputsChanged()`; the others announce the small group they belong to.
class TasksController final : public QObject {
    Q_OBJECT

public:
    using Block = TasksBlock;
    using Built = BuiltList;
    using SharedList = std::shared_ptr<const TaskList>;

    using Progress = TasksShown::Progress;

    using Next = TasksState::Next;

    // Reads the remembered choices from `defaults` (kept by reference; it must outlive the
    // controller); a value that is missing or does not read whole gives its default.
    TasksController(Library& library, Preferences& preferences, QSettings& defaults,
                    const Clock& clock, TasksOptions options = {}, QObject* parent = nullptr,
                    Calendar calendar = Calendar::current());
    ~TasksController() override;

    // The keys resetting the panel removes for this controller, in order.
    static const QStringList& keys();

    Library& library() const { return m_library; }
    Preferences& preferences() const { return m_preferences; }
    // The clock the controller reads the current moment from.
    const Clock& timeSource() const { return m_clock; }
    SquashNotices* notices() const { return m_notices; }
    void setNotices(SquashNotices* notices) { m_notices = notices; }
    // What the controller and the rows ask of the rest of the app.
    TasksRequests& requests() const { return *m_requests; }
    // The focus detail, its prose and the places of files; its changes come as `detailChanged`.
    TasksDetail& detail() const { return *m_detail; }
    // The inline editors; their changes come as `editorsChanged`.
    TasksEditors& editors() const { return *m_editors; }
    // The scopes, the project picker and the snapshot facts they are answered from.
    TasksScopes& scopes() const { return *m_scopes; }
    // The list builds, at once or in the pool; a build coming in is told as `listInputsChanged`.
    TasksBuilds& listBuilds() const { return *m_builds; }
    // The folds and the tasks taken out of posts; their changes come as `listInputsChanged`.
    TasksChoices& choices() const { return *m_choices; }
    // The one writer every part sends its change sets through; it keeps the refusals and undo.
    TasksWriter& writer() const { return *m_writer; }
    // The focus queue, its blocks, offers and kept focus.
    TasksFocus& focusQueue() const { return *m_focus; }
    // Completing rows: the completion hold, ticks in place and the finished rows.
    TasksCompletion& completion() const { return *m_completion; }
    // The selected row and the list keys; the selection's changes come as `selectionChanged`.
    TasksSelection& selecting() const { return *m_selection; }
    // Snoozing rows and the unsnoozed note.
    TasksSnoozes& snoozes() const { return *m_snoozes; }
    // Sorting ideas into their project's plan.
    TasksTriage& triage() const { return *m_triage; }
    // The project menu and health dot of a project scope, and a project's plan.
    TasksProjectMenus& projectMenus() const { return *m_projectMenus; }
    // What the lists on screen carry beyond their builds: arrivals, leaving rows, progress.
    const TasksShown& shownState() const { return *m_shown; }
    const Calendar& calendar() const { return m_calendar; }
    // What rows and cards do, done by these parts, and what they read; views are given these,
    // not the controller.
    TaskIntents& intents() const { return *m_intents; }
    const TasksState& state() const { return *m_state; }

    // Observed state.
    const std::optional<RefusalText>& testFoldersRefusal() const
    {
        return m_testFoldersRefusal.get();
    }
    const std::optional<RootPath>& infoProject() const { return m_infoProject.get(); }
    const QDateTime& clock() const { return m_clockField.get(); }
    const QSet<TaskListKey>& rolledBack() const { return m_rolledBack.get(); }

    // Copies.
    void copy(const QString& text, const std::optional<RootPath>& project);
    void copy(const QString& title, const std::vector<IndexedItem>& items,
              const std::optional<RootPath>& project);
    QString projectName(const RootPath& project) const;

    // Writes one item's change under a title, showing a refusal under its row.
    void write(const QString& title, const IndexedItem& item, const Mutation& mutation,
               std::function<void()> onRefusal = {}, std::function<void()> written = {});
    // Squashes.
    void squash(const std::vector<IndexedItem>& items);
    void squashToday(const std::vector<IndexedItem>& items, TodaySquash::Copies& clipboard,
                     const std::optional<TodaySquash::Draft>& draft,
                     const std::optional<RootPath>& scope);

    // Heading and phase actions.
    std::vector<HeadingAction> blockActions(const TaskList::Section& section,
                                            const TaskList::Group& group);
    std::vector<HeadingAction> phaseActions(qsizetype index, const TaskList::Section& section,
                                            const TaskList::Group& group);
    // Writes, refusals, interrupted files and test-folder ignores.
    bool isPost(const RootPath& file) const;
    struct RefusalRow {
        QString scope;
        IndexedItem item;
    };
    std::optional<RefusalRow> rowForRefusal(const RootPath& file) const;
    void ignore(const TestFolderSuggestion& suggestion);

    // Undo, reset, stale squash and snooze-all.
    void undo(const std::vector<IndexedItem>& visible, const TaskList* shown,
              TasksWriter::Elsewhere elsewhere);
    void undid();
    void reset();
    void squashStale(const std::vector<IndexedItem>& items);
    // List requests. Null while the library holds no snapshot.
    SharedList list(const TaskList::Scope& scope, bool tasks, bool ideas, const SearchQuery& search,
                    const std::optional<ShowFile>& files, const std::optional<RootPath>& within,
                    const std::optional<TaskList::Pick>& pick, bool looking, const QDateTime& now);
    // The list the panel shows now.
    SharedList list(const PanelState& state);
    // Builds ahead the list the panel is about to show for text typed into its search and held
    // back by the typing delay, so the list is ready, or on its way, when the search applies.
    void prepare(const PanelState& state);
    std::optional<IndexedItem> todayFocus();
    std::optional<IndexedItem> focus(const RootPath& project);
    std::optional<Next> next(const RootPath& project);
    // The projects of the Today list's groups, each once, in list order; a side look.
    std::vector<RootPath> todayProjects();
    // The phase overrides of the plan files the snapshot knows.
    QHash<RootPath, QHash<QString, bool>> planPhaseStates() const;
    // The open, unsnoozed #p0 items of the latest snapshot (not tagged headings, not tests) by
    // folder, path and line.
    std::vector<IndexedItem> p0() const;
    // The pointer is over the list: the files being edited stay as they are until it leaves.
    void setPointerInList(bool inList);

    // Roll-off.
    void scheduleClear(const std::optional<QDateTime>& at);
    // When the armed roll-off timer fires; none when none is armed.
    std::optional<QDateTime> clearAt() const;
    void noteRollOff(const QDateTime& now);

    // Shown views.
    SharedList displayed(const SharedList& list);
    SharedList shown(const SharedList& list, const QString& view);
    std::optional<TaskList::Pick> pick(PanelState::TodayShow show, const QDateTime& now) const;
    bool asksForFocus(const TaskList& list) const;

    // Leaving the panel: the hold ends, the passing marks and the selection go.
    void leave();
    std::vector<IndexedItem> todayFinished(const std::optional<RootPath>& within);

    void setInfoProject(const std::optional<RootPath>& project);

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
    // The id of each completion hold as it starts, and none when it ends.
    void holdChanged(std::optional<qint64> hold);

private:
    using Key = TaskListKey;
    using Snapshot = std::shared_ptr<const IndexSnapshot>;
    using Signal = void (TasksController::*)();
    template <class T>
    void assign(Observed<T>& field, T value, Signal changed)
    {
        if (field.set(std::move(value))) emit(this->*changed)();
    }
    // Runs `done` with the future's result on the interface thread while the controller lives.
    template <class T, class Done>
    void whenDone(QFuture<T> future, Done done)
    {
        whenAnswered(std::move(future), this, [this, done = std::move(done)](T value) mutable {
            done(*this, std::move(value));
        });
    }
    // The controller is bound to the interface thread: every operation that changes it checks.
    void onMainThread() const { Q_ASSERT(QThread::currentThread() == thread()); }
    QString today() const;
    TasksSnapshotFacts& facts(const Snapshot& snapshot) const { return m_scopes->facts(snapshot); }
    // The focus prompts as a list build over the snapshot sees them, and the same ahead of the
    // first build: worked out once while the keys, the day and the prompts stay.
    FocusPromptsSeen::Result seenFocus(const Snapshot& snapshot, const QSet<TaskListKey>& kept,
                                       const QDateTime& now, const QString& day);
    void seeFocusLines();
    // The same seen on the pool from copies of the remembered answer and the prompts, for the
    // facts of a large snapshot as they are taken up; the answer is taken back here.
    TasksScopes::FollowWork seeFocusLinesAhead(TasksSnapshotFacts& known);
    // What a list request is for: the shown list, a side look, or a build made ahead (which
    // gives no list).
    enum class ListUse { show, look, prepare };
    SharedList list(const TaskList::Scope& scope, bool tasks, bool ideas, const SearchQuery& search,
                    const std::optional<ShowFile>& files, const std::optional<RootPath>& within,
                    const std::optional<TaskList::Pick>& pick, ListUse use, const QDateTime& now);
    // The steps after a build that depend on the controller's state.
    SharedList afterBuild(const std::shared_ptr<const Built>& built, const TaskList::Scope& scope,
                          const SearchQuery& search, const std::optional<RootPath>& within,
                          const QDateTime& now);
    // Whether the #p0 card shows for the scope and the panel state.
    static bool showsP0Card(const TaskList::Scope& scope, const PanelState& state);
    // The entry that ignores exactly the folder with that name, escaped for the ignore syntax.
    static QString ignoreEntry(const QString& folder);
    SharedList snoozedList(const std::optional<RootPath>& within, bool sample,
                           const SearchQuery& search, const QDateTime& now);
    SharedList withUnsnoozed(const SharedList& list, const std::optional<RootPath>& within,
                             const SearchQuery& search, const QDateTime& now);
    SharedList withP0(const SharedList& list, bool tasks, bool ideas);
    // A side list of every snoozed or unsnoozed task with the pick, as the Today blocks use.
    std::optional<TaskList> sideList(const TaskList::Pick& pick,
                                     const std::optional<RootPath>& within,
                                     const SearchQuery& search, const QDateTime& now) const;

    Library& m_library;
    Preferences& m_preferences;
    QSettings& m_defaults;
    const Clock& m_clock;
    TasksOptions m_options;
    TasksRequests* m_requests = nullptr;          // a child
    TasksDetail* m_detail = nullptr;              // a child
    TasksEditors* m_editors = nullptr;            // a child
    TasksScopes* m_scopes = nullptr;              // a child
    TasksBuilds* m_builds = nullptr;              // a child
    TasksChoices* m_choices = nullptr;            // a child
    TasksWriter* m_writer = nullptr;              // a child
    TasksFocus* m_focus = nullptr;                // a child
    TasksCompletion* m_completion = nullptr;      // a child
    TasksSelection* m_selection = nullptr;        // a child
    TasksSnoozes* m_snoozes = nullptr;            // a child
    TasksTriage* m_triage = nullptr;              // a child
    TasksShown* m_shown = nullptr;                // a child
    TasksState* m_state = nullptr;                // a child
    TasksProjectMenus* m_projectMenus = nullptr;  // a child
    Calendar m_calendar;
    SquashNotices* m_notices = nullptr;
    std::unique_ptr<ControllerIntents> m_intents;

    // Panels inside the list.
    Observed<std::optional<RefusalText>> m_testFoldersRefusal;
    Observed<std::optional<RootPath>> m_infoProject;
    // Time, editing and roll-off.
    Observed<QDateTime> m_clockField;
    bool m_pointerInList = false;
    std::optional<QHash<RootPath, QDateTime>> m_heldEditing;
    QHash<RootPath, QDateTime> m_lastEditing;
    bool m_editingMoved = false;
    Observed<qint64> m_editingReleased;
    Observed<QSet<Key>> m_rolledBack;
    QDateTime m_rollCounted;
    std::unique_ptr<TimerSource> m_ownTimers;
    TimerSource* m_timers = nullptr;
    std::unique_ptr<TimerSource::Pending> m_clearTimer;
    std::optional<QDateTime> m_clearAt;
    // The build behind the last list a view with the #p0 card asked for.
    std::weak_ptr<const Built> m_cardBuilt;
};

}  // namespace quorlen
