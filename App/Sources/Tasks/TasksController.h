#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/TriageChoice.h"
#include "Mutations/Mutation.h"
#include "Mutations/NewTaskPlacement.h"
#include "Panel/PanelState.h"
#include "Paths/RootPath.h"
#include "Projects/PickerEntry.h"
#include "Rows/HeadingAction.h"
#include "Rows/RefusalText.h"
#include "Rows/WikiNotes.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/TestFolderSuggestion.h"
#include "TaskList/FocusPrompts.h"
#include "TaskList/KeptFocus.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/ListBuildCache.h"
#include "Tasks/ListKey.h"
#include "Tasks/ListQueries.h"
#include "Tasks/Observed.h"
#include "Tasks/SearchRequest.h"
#include "Tasks/ShownList.h"
#include "Tasks/TasksBlock.h"
#include "Tasks/TasksBuilds.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksDrafts.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksFinished.h"
#include "Tasks/TasksFocusHooks.h"
#include "Tasks/TasksHold.h"
#include "Tasks/TasksOptions.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksRow.h"
#include "Tasks/TasksScopes.h"
#include "Tasks/TasksSnapshotFacts.h"
#include "Tasks/TodaySquash.h"
#include "Tasks/WhenAnswered.h"
#include "TimerSource.h"
#include "Writer/FileChange.h"
#include "Writer/InterruptedWrite.h"
#include "Writer/WriteRefusal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
    using Key = TaskListKey;
    using Row = TasksRow;
    using Finished = TasksFinished;
    using Block = TasksBlock;
    using Hold = TasksHold;
    using Built = BuiltList;
    using SharedList = std::shared_ptr<const TaskList>;
    using Snapshot = std::shared_ptr<const IndexSnapshot>;

    using GroupRow = ListQueries::GroupRow;
    using Moves = ListQueries::Moves;
    // The selected row found again in a list.
    struct Selected {
        qsizetype index = 0;
        const IndexedItem* item = nullptr;
        const TaskList::Group* group = nullptr;
    };
    struct RowRefusal {
        Key key;
        RefusalText text;
        bool operator==(const RowRefusal&) const = default;
    };
    struct BlockQuestion {
        QString section;  // the place that asked
        Block block;
        IndexedItem current;
        bool operator==(const BlockQuestion&) const = default;
    };
    struct Peek {
        qsizetype at = 0;
        QString day;
        bool operator==(const Peek&) const = default;
    };
    struct Unsnoozed {
        QString text;
        qint64 id = 0;
        bool operator==(const Unsnoozed&) const = default;
    };
    struct Progress {
        qsizetype done = 0;
        qsizetype total = 0;
        bool operator==(const Progress&) const = default;
    };

    // What a key does to the list, decided before it is done.
    struct ListAction {
        enum class Kind {
            none,            // the key is not used
            select,          // up and down: only the selection moves
            step,            // peek through the focus queue by `step`
            focusBlockNext,  // confirm the pending block behind the current focus
            focusNext,       // confirm the pending focus of `item` behind `behind`
            setPriority,     // write "Set Priority" with `priority` (none removes it)
            finish,          // tick the row in its home group
            toggleSnooze,    // snooze, or unsnooze a task snoozed by its own tag
            unfocus,
            focus,      // make `item` the focus behind `behind`
            pickFocus,  // the prompt `prompt` chose `item` as its focus
            open,       // open the item's file at its line
            goTo,       // show the row where it is tracked, in `project`
        };
        Kind kind = Kind::none;
        std::optional<IndexedItem> item;
        const TaskList::Group* group = nullptr;  // finish: the home group
        std::optional<Priority> priority;
        std::optional<IndexedItem> behind;
        std::optional<Block> block;
        std::optional<RootPath> project;
        QString prompt;
        int step = 0;
        qsizetype index = 0;  // select: the row to select
    };

    // The next tasks of a project with its count of open tasks.
    struct Next {
        TaskList list;
        qsizetype open = 0;
    };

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
    const Calendar& calendar() const { return m_calendar; }

    // Observed state.
    const QSet<Key>& finished() const { return m_finished.get(); }
    const std::optional<RowRefusal>& refusal() const { return m_refusal.get(); }
    const std::function<void(qsizetype)>& retryOnLine() const { return m_retryOnLine; }
    const std::optional<Key>& confirmingFocus() const { return m_confirmingFocus.get(); }
    const std::optional<BlockQuestion>& confirmingBlock() const { return m_confirmingBlock.get(); }
    const std::optional<QString>& picking() const { return m_picking.get(); }
    const QHash<QString, Finished>& offers() const { return m_offers.get(); }
    const std::optional<QString>& leadOffer() const { return m_leadOffer.get(); }
    const QSet<Key>& notNow() const { return m_notNow.get(); }
    const Peek& peek() const { return m_peek.get(); }
    qint64 promptsChanged() const { return m_promptsChanged.get(); }
    const FocusPrompts& prompts() const { return m_prompts; }
    const KeptFocus& kept() const { return m_kept.get(); }
    bool cardOpen() const { return m_cardOpen.get(); }
    qint64 cardsShown() const { return m_cardsShown; }
    const std::optional<RefusalText>& testFoldersRefusal() const
    {
        return m_testFoldersRefusal.get();
    }
    const std::optional<RootPath>& infoProject() const { return m_infoProject.get(); }
    const std::optional<Unsnoozed>& unsnoozed() const { return m_unsnoozed.get(); }
    const std::optional<Key>& pickingSnoozeDate() const { return m_pickingSnoozeDate.get(); }
    // The row whose snooze date picker is open; none when it closes.
    void setPickingSnoozeDate(const std::optional<Key>& key)
    {
        assign(m_pickingSnoozeDate, key, &TasksController::rowStateChanged);
    }
    const QSet<Key>& triageOpened() const { return m_triageOpened.get(); }
    const std::optional<Key>& askingTickAll() const { return m_askingTickAll.get(); }
    const std::optional<Row>& selected() const { return m_selected.get(); }
    qsizetype selectedIndex() const { return m_selectedIndex.get(); }
    const std::optional<Hold>& hold() const { return m_hold.get(); }
    qint64 holds() const { return m_holds.get(); }
    bool leavingFaded() const { return m_leavingFaded.get(); }
    qint64 leaveSteps() const { return m_leaveSteps.get(); }
    const QHash<Key, bool>& ticked() const { return m_ticked.get(); }
    const QDateTime& clock() const { return m_clockField.get(); }
    qint64 editingReleased() const { return m_editingReleased.get(); }
    const QSet<Key>& rolledBack() const { return m_rolledBack.get(); }

    // The focus prompt whose task is being picked; the panel's Escape clears it.
    void setPicking(const std::optional<QString>& prompt);
    // Takes the refusal off its row, as starting a focus pick does.
    void clearRefusal()
    {
        assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    }

    // Remembered choices.
    void toggleCard();
    void savePrompts();
    void saveKept();
    void saveOffers();
    // Drops the offers whose finished task answers the test, and the lead with its offer.
    void dropOffers(const std::function<bool(const Key&)>& where);
    // Puts the focus prompt away for today.
    void putAway(const QString& prompt);

    // The wrapper every row of a built list shares: the same object for the same build, and
    // for a new build of an equal list. Rows asking again with the list they were given cost
    // one pointer comparison; a whole list is compared only once per new build.
    std::shared_ptr<const ShownList> shown(const std::shared_ptr<const TaskList>& list);

    // Keys and selection.
    std::optional<Selected> selectedRow(const std::vector<GroupRow>& rows) const;
    std::optional<Row> selection(const TaskList& list) const;
    void select(const IndexedItem& item, const TaskList::Group& group, const TaskList& list);
    bool clearSelection();
    // What the key would do on the list, with the selection as it stands.
    ListAction action(ListKey key, const TaskList& list) const;
    // Acts on the key; whether it was used (an unused key goes on to the rest of the window).
    bool press(ListKey key, const TaskList& list);
    void goTo(const IndexedItem& item, const RootPath& project);
    bool endPeek();
    // Closes the open focus card while one is on screen.
    bool closeCard();
    // A focus card came on screen (true) or went (false).
    void cardShown(bool shown);
    bool cancelFocus();
    bool cancelTickAll();

    // List queries.
    Progress progress(const TaskList& list) const;
    std::optional<QString> snoozeTitle(const IndexedItem& item) const;
    std::optional<QString> asideTitle(const IndexedItem& item) const;
    std::optional<RootPath> trackedElsewhere(const IndexedItem& item,
                                             const TaskList::Group& group) const;
    // The day of a snooze as the snooze menu names it ("Mon, Jan 5" in English).
    QString snoozeDayText(const SnoozeDay& day) const;
    // The text of the file at the local path as UTF-8; none when it cannot be read or is not
    // UTF-8. It reads the disk: call it only off the interface thread.
    static std::optional<QString> readText(const QString& path);
    // The latest version in the nearest CHANGELOG.md from the folder up to the watched folder
    // at `root`. It reads the disk: call it only off the interface thread.
    static std::optional<QString> changelogVersion(const QString& folder,
                                                   const std::optional<QString>& root);
    static void traceHold(qint64 id, const QString& message);

    // Copies.
    void copy(const QString& text, const std::optional<RootPath>& project);
    void copy(const QString& title, const std::vector<IndexedItem>& items,
              const std::optional<RootPath>& project);
    QString projectName(const RootPath& project) const;

    // Refusal texts.
    std::optional<QString> rootName(const QString& root) const;
    std::optional<QUrl> rootURL(const QString& root) const;

    // Writes one item's change under a title, showing a refusal under its row.
    void write(const QString& title, const IndexedItem& item, const Mutation& mutation,
               std::function<void()> onRefusal = {}, std::function<void()> written = {});
    void toggleSnooze(const IndexedItem& item);

    // Snooze and triage.
    // The unsnoozed note's "Snooze it again": takes back that unsnooze's own write.
    void undoUnsnooze();
    void openTriage(const IndexedItem& item);
    // Records the answer on the idea's line and moves the idea in its project's plan; the same
    // answer again takes it back.
    void sortTriage(const IndexedItem& item, TriageChoice choice);

    // The focus operations the actions below call.
    TasksFocusHooks& focusHooks() { return m_focusHooks; }

    // Tick all: the box of a focus row that stands for a block of tasks.
    void tickBox(const IndexedItem& row, const TaskList* list);
    QString tickAllQuestion(const IndexedItem& row) const;
    void tickAll(const IndexedItem& row);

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
    // Writes the next state of a test line; `option` reverses the direction.
    void stepTest(const IndexedItem& item, TestState from);
    void stepTest(const IndexedItem& item, TestState from, bool option);
    struct RefusalRow {
        QString scope;
        IndexedItem item;
    };
    std::optional<RefusalRow> rowForRefusal(const RootPath& file) const;
    void show(const RefusalText& text, const IndexedItem& item);
    void cancelPicker();
    // `overwriteLaterEdits`: the user confirmed restoring over bytes that are neither version.
    void resolveInterrupted(const InterruptedWrite& write, bool restore,
                            bool overwriteLaterEdits = false);
    void ignore(const TestFolderSuggestion& suggestion);
    // The entry that ignores exactly the folder with that name, escaped for the ignore syntax.
    static QString ignoreEntry(const QString& folder);

    // Kept focus and focus endings.
    bool isFocusFile(const RootPath& file) const;
    std::vector<IndexedItem> openTasks(const IndexedItem& focus) const;
    void focusFile(const RootPath& file);
    void unfocusFile(const RootPath& file);
    void unfocusProject(const RootPath& project);
    void unfocusP0s();
    void endKeptFocus(const RootPath& file);
    void moveKeptFocus(const RootPath& from, const RootPath& to);
    // The extra changes, the dropped kept file and the ended block a task write carries.
    std::vector<FileChange> finishingFocus(const IndexedItem& item, const Mutation& mutation) const;
    bool endsKeptFile(const IndexedItem& item, const Mutation& mutation) const;
    std::optional<TaskList::EndedBlock> endedBlock(const IndexedItem& item,
                                                   const Mutation& mutation) const;
    void blockEnded(const TaskList::EndedBlock& ended);

    // Undo, reset, stale squash and snooze-all.
    using Elsewhere = std::function<void(const RootPath& file, const RefusalText& text)>;
    void undo(const std::vector<IndexedItem>& visible, const TaskList* shown, Elsewhere elsewhere);
    void undid();
    void reset();
    void squashStale(const std::vector<IndexedItem>& items);
    void snoozeAll(const std::vector<IndexedItem>& items, const std::optional<SnoozeDay>& until);
    // The refusal of a resolved interrupted write, shown on its card.
    const std::optional<RefusalText>& interruptedRefusal() const
    {
        return m_interruptedRefusal.get();
    }
    // The interrupted write whose restore was refused because its file holds neither version:
    // its card offers to restore it anyway; none otherwise.
    std::optional<qint64> restoreAsksConfirmation() const { return m_restoreAsks.get(); }

    // List requests. Null while the library holds no snapshot.
    SharedList list(const TaskList::Scope& scope, bool tasks, bool ideas, const SearchQuery& search,
                    const std::optional<ShowFile>& files, const std::optional<RootPath>& within,
                    const std::optional<TaskList::Pick>& pick, bool looking, const QDateTime& now);
    // The list the panel shows now.
    SharedList list(const PanelState& state);
    std::optional<IndexedItem> todayFocus();
    std::optional<IndexedItem> focus(const RootPath& project);
    std::optional<Next> next(const RootPath& project);
    // The projects of the Today list's groups, each once, in list order; a side look.
    std::vector<RootPath> todayProjects();
    // The phase overrides of the plan files the snapshot knows.
    QHash<RootPath, QHash<QString, bool>> planPhaseStates() const;
    // Whether the #p0 card shows for the scope and the panel state.
    static bool showsP0Card(const TaskList::Scope& scope, const PanelState& state);
    // The open, unsnoozed #p0 items of the latest snapshot (not tagged headings, not tests) by
    // folder, path and line.
    std::vector<IndexedItem> p0() const;
    // The pointer is over the list: the files being edited stay as they are until it leaves.
    void setPointerInList(bool inList);

    // Arrivals and roll-off.
    void noteArrivals(const TaskList& list, const QDateTime& now);
    bool arrived(const IndexedItem& item) const;
    void scheduleClear(const std::optional<QDateTime>& at);
    // When the armed roll-off timer fires; none when none is armed.
    std::optional<QDateTime> clearAt() const;
    void noteRollOff(const QDateTime& now);

    // Shown views.
    SharedList displayed(const SharedList& list);
    SharedList shown(const SharedList& list, const QString& view);
    std::optional<TaskList::Pick> pick(PanelState::TodayShow show, const QDateTime& now) const;
    SharedList snoozedList(const std::optional<RootPath>& within, bool sample,
                           const SearchQuery& search, const QDateTime& now);
    SharedList withUnsnoozed(const SharedList& list, const std::optional<RootPath>& within,
                             const SearchQuery& search, const QDateTime& now);
    SharedList withP0(const SharedList& list, bool tasks, bool ideas);
    bool asksForFocus(const TaskList& list) const;
    bool isLeaving(const IndexedItem& item) const;

    // Completing rows: the completion hold, ticks in place and leaving the list.
    void toggle(const IndexedItem& item);
    void finishRow(const IndexedItem& item, const TaskList::Group& group, const TaskList& list);
    void finishFocus(const IndexedItem& item, const TaskList& list);
    void holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped);
    void tickInPlace(const IndexedItem& item, std::function<void()> write = {},
                     std::function<void()> after = {});
    IndexedItem drawn(const IndexedItem& item) const;
    void leave();
    bool isFading(const IndexedItem& item) const;
    bool isLeavingCard(const IndexedItem& item) const;
    // The list with every row of the item shown in the opposite done state.
    static TaskList flipping(const IndexedItem& item, const TaskList& list);
    std::vector<IndexedItem> todayFinished(const std::optional<RootPath>& within);

    // The focus queue.
    void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind);
    void focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind);
    void focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead);
    void bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead);
    void skip(const IndexedItem& item);
    qsizetype peekIndex(const TaskList& list) const;
    bool step(int by, const TaskList& list);
    std::optional<QDateTime> focusSince(const IndexedItem& item) const;

    // Focus blocks.
    void focusBlock(const Block& block, const QString& from,
                    const std::optional<IndexedItem>& behind);
    void focusBlockNow(const Block& block, const std::optional<IndexedItem>& ahead);
    void focusBlockNext(const Block& block, const std::optional<IndexedItem>& behind);
    void unfocusBlock(const Block& block);
    void focusFailed(const std::vector<IndexedItem>& items);
    std::optional<TaskList> failedBlock(const std::optional<RootPath>& within,
                                        const QDateTime& now) const;
    std::vector<IndexedItem> blockTasks(const IndexedItem& row) const;

    // Focus offers and failed tests.
    void takeOffer(const TaskList& list);
    void declineOffer(const TaskList& list);
    void answerOffer(const TaskList& list);
    void focusTests(const FailedTests& tests);
    std::optional<FailedTests> failedTests(const RootPath& file) const;
    void unfocusTests(const RootPath& file);
    // Removes a focus of any kind through the operation that owns that kind.
    void unfocus(const IndexedItem& item);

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
    // The editors write through the controller's library and show its refusal texts.
    friend class TasksEditors;
    friend class HealthActions;
    using Signal = void (TasksController::*)();
    template <class T>
    void assign(Observed<T>& field, T value, Signal changed)
    {
        if (field.set(std::move(value))) emit(this->*changed)();
    }
    // The completion hold: each change also moves the hold's timed interval along.
    void assign(Observed<std::optional<Hold>>& field, std::optional<Hold> value, Signal changed);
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
    void readDefaults();
    // The tick-all follow-up once its write succeeded.
    void tickedAll(const IndexedItem& row, const std::vector<IndexedItem>& open);
    // Sorts an idea once its plan's text, when the sort touches the plan, has been read.
    void sortTriageRead(const IndexedItem& item, std::optional<TriageChoice> present,
                        std::optional<TriageChoice> answer, const RootPath& planFile, bool touched,
                        std::optional<QString> planText);
    // The guarded edit that ends a focus file's focus once none of its items is an open task.
    FileChange fileFocusEnding(const RootPath& file) const;
    // Clears what every write dismisses: the refusal and its retry, the confirmations, the
    // focus pick and the unsnoozed note.
    void clearTransient();
    void applySelection(qsizetype index, const GroupRow& row);
    QString today() const;
    TasksSnapshotFacts& facts(const Snapshot& snapshot) const { return m_scopes->facts(snapshot); }
    // The steps after a build that depend on the controller's state.
    SharedList afterBuild(const std::shared_ptr<const Built>& built, const TaskList::Scope& scope,
                          const SearchQuery& search, const std::optional<RootPath>& within,
                          const QDateTime& now);
    void fadeStep(qint64 id, int step);
    // The completion hold's steps; each stops once the hold is not the one of `id`.
    void setHold(std::optional<Hold> hold);
    void holdCheck(qint64 id, double waited);
    void holdReadBack(qint64 id, double waited);
    void holdDecide(qint64 id, double waited);
    // Sets the arriving phase, or ends the hold once it has arrived.
    void holdStep(qint64 id, bool arriving);
    void tickCheck(const Key& key, qint64 id, qint64 refreshes, double waited,
                   std::function<void()> after);
    void tickEnd(const Key& key, qint64 id, const std::function<void()>& after);
    void writeBlock(const Block& block);
    // The write path: every change set goes through `perform`.
    void perform(const QString& title, const Key& key, std::vector<FileChange> changes,
                 std::function<void()> onRefusal = {}, std::function<void()> onDone = {},
                 std::function<void(qsizetype)> onLine = {});
    std::optional<RefusalText> refusalText(const WriteRefusal& refusal) const;
    // What an undo and a reset need of the completion hold: the list held still while an
    // undo is read back, and the leave that a reset starts with.
    void holdForUndo(const TaskList& shown);
    void leaveForReset();
    // The one way the kept focus changes: saved at once and recorded for undo.
    void changeKept(bool withWrite, const std::function<void(KeptFocus&)>& change);
    // A side list of every snoozed or unsnoozed task with the pick, as the Today blocks use.
    std::optional<TaskList> sideList(const TaskList::Pick& pick,
                                     const std::optional<RootPath>& within,
                                     const SearchQuery& search, const QDateTime& now) const;

    Library& m_library;
    Preferences& m_preferences;
    QSettings& m_defaults;
    const Clock& m_clock;
    TasksOptions m_options;
    TasksRequests* m_requests = nullptr;  // a child
    TasksDetail* m_detail = nullptr;      // a child
    TasksEditors* m_editors = nullptr;    // a child
    TasksScopes* m_scopes = nullptr;      // a child
    TasksBuilds* m_builds = nullptr;      // a child
    TasksChoices* m_choices = nullptr;    // a child
    Calendar m_calendar;
    SquashNotices* m_notices = nullptr;

    // Rows, refusals and confirmations.
    Observed<QSet<Key>> m_finished;
    Observed<std::optional<RowRefusal>> m_refusal;
    std::function<void(qsizetype)> m_retryOnLine;
    Observed<std::optional<Key>> m_confirmingFocus;
    Observed<std::optional<BlockQuestion>> m_confirmingBlock;
    Observed<std::optional<QString>> m_picking;
    // Focus offers, prompts and kept focus.
    Observed<QHash<QString, Finished>> m_offers;
    Observed<std::optional<QString>> m_leadOffer;
    Observed<QSet<Key>> m_notNow;
    Observed<Peek> m_peek;
    Observed<qint64> m_promptsChanged;
    FocusPrompts m_prompts;
    Observed<KeptFocus> m_kept;
    Observed<bool> m_cardOpen;
    qint64 m_cardsShown = 0;
    // Panels inside the list.
    Observed<std::optional<RefusalText>> m_testFoldersRefusal;
    Observed<std::optional<RefusalText>> m_interruptedRefusal;
    Observed<std::optional<qint64>> m_restoreAsks;
    Observed<std::optional<RootPath>> m_infoProject;
    Observed<std::optional<Unsnoozed>> m_unsnoozed;
    qint64 m_unsnoozes = 0;
    Observed<std::optional<Key>> m_pickingSnoozeDate;
    Observed<QSet<Key>> m_triageOpened;
    Observed<std::optional<Key>> m_askingTickAll;
    // Selection and the completion hold.
    Observed<std::optional<Row>> m_selected;
    Observed<qsizetype> m_selectedIndex;
    Observed<std::optional<Hold>> m_hold;
    Observed<qint64> m_holds;
    SharedList m_latestLive;
    std::shared_ptr<const ShownList> m_sharedList;
    std::shared_ptr<const TaskList> m_sharedSource;  // the build it was last handed out for
    struct LastShown {
        QString view;
        qint64 refresh = 0;
        SharedList list;
    };
    std::optional<LastShown> m_lastShown;
    struct Leaving {
        QString view;
        SharedList list;
        QSet<Key> keys;
        qint64 id = 0;
    };
    std::optional<Leaving> m_leaving;
    Observed<bool> m_leavingFaded;
    Observed<qint64> m_leaveSteps;
    qint64 m_leaves = 0;
    QSet<Key> m_heldBack;
    QHash<Key, QDateTime> m_arrivals;
    std::weak_ptr<const Built> m_noted;  // the Today build whose arrivals were noted last
    Observed<QHash<Key, bool>> m_ticked;
    QHash<Key, qint64> m_tickIDs;
    qint64 m_ticks = 0;
    std::unique_ptr<TimerSource::Pending> m_holdTimer;
    QHash<Key, std::shared_ptr<TimerSource::Pending>> m_tickTimers;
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
    std::unique_ptr<TimerSource::Pending> m_fade;
    // The change number of the write whose follow-up runs now.
    qint64 m_performed = 0;
    // The change of the last unsnooze, which "Snooze it again" takes back.
    std::optional<qint64> m_unsnoozeChange;
    TasksFocusHooks m_focusHooks;
    // The latest sort of each idea whose plan is being read; an older one's answer is dropped.
    QHash<Key, qint64> m_sorting;
    qint64 m_sorts = 0;
};

}  // namespace quorlen
