#pragma once

#include "Model/Clock.h"
#include "Panel/PanelState.h"
#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksRow.h"
#include "TimerSource.h"
#include "Today/TodayPageModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QShowEvent;
class QScrollArea;
class QVBoxLayout;

namespace quorlen {

class Preferences;

// The page the Today and Tasks tabs share: a fixed head (the focus, an open project card, the
// Today lines, a progress line, the squash notices) above a scrolling body (cards, then a
// project's page, one of Today's blocks, or the list's group lines with the note of an empty
// list). What it shows follows from the panel state; every list comes from the Tasks
// controller, every action goes back through it. The page is built again when anything it
// reads changes, but a part made before from the same inputs (or one that follows its inputs
// itself, or takes the newer list in place) is kept rather than made again; the grown line
// count survives per line view. A page put away by its owner (hidden while another tab shows)
// builds nothing; shown again, it is built only when what it draws changed meanwhile.
class TasksView final : public QWidget {
    Q_OBJECT

public:
    using SharedList = std::shared_ptr<const TaskList>;

    // What the group lines are drawn from.
    struct GroupLinesArgs {
        SharedList list;
        TaskListScope scope;
        std::optional<TasksRow> selection;
        int limit = TodayPageModel::Grown::first;
        std::function<void(int lines)> grow;  // asks for at least this many lines
        // While the day's focus is being picked: runs a row's focus action as the pick;
        // empty otherwise.
        std::function<void(const std::function<void()>& action)> pick;
    };
    // What the Today blocks are drawn from.
    struct BlockArgs {
        SharedList list;
        TaskListScope scope;
        std::optional<TasksRow> selection;
    };

    // The parts other pieces of the app draw on this page. A part that is not given, or whose
    // factory gives none, draws nothing; each is named after the view it makes.
    struct Slots {
        using Make = std::function<QWidget*(QWidget* parent)>;
        using MakeForList = std::function<QWidget*(const SharedList& list, QWidget* parent)>;
        using MakeForProject = std::function<QWidget*(const RootPath& project, QWidget* parent)>;
        using MakeBlock = std::function<QWidget*(const BlockArgs& args, QWidget* parent)>;

        // Head.
        MakeForList focusLead;  // FocusLead: none when it does not show for the list
        Make todaysFocus;       // TodaysFocus
        MakeForProject projectCard;
        // The Today line of the draft in progress. It names what it shows in its "shows"
        // property: a line made for what the one drawn before shows gives way to that one.
        Make draftLine;
        Make latestCopyLine;  // the Today line of the newest copy; it follows the copies itself
        std::function<QWidget*(qsizetype done, qsizetype total, QWidget* parent)> progressLine;
        // Body.
        Make projectBoard;  // ProjectBoard
        Make tourDoneCard;
        Make obsidianHintCard;
        MakeBlock p0Card;  // P0Card
        std::function<QWidget*(const QString& tag, QWidget* parent)> tagChoiceCard;
        MakeForProject projectNext;  // ProjectNext: a picked project's page on Today
        Make todayDrafts;
        MakeBlock staleBlocks;
        MakeBlock snoozedBlocks;
        MakeBlock newBlocks;
        std::function<QWidget*(const GroupLinesArgs& args, QWidget* parent)> groupLines;
        // Where a line of the group lines sits inside them, to scroll the selection into view.
        std::function<std::optional<QRect>(QWidget* groupLines, qsizetype line)> lineRect;
        // Shows another selected row in the group lines; without it the page is built again.
        std::function<void(QWidget* groupLines, const std::optional<TasksRow>& selection)> select;
        // Draws newer arguments into group lines made before for the same scope, keeping the
        // lines that did not change; false when they must be made anew. Without it the group
        // lines are made anew on every build.
        std::function<bool(QWidget* groupLines, const GroupLinesArgs& args)> relist;
        // Fills blocks made before by the stale, snoozed or new slot again for newer
        // arguments, keeping what did not change; false when they must be made anew. Without
        // it the blocks are made anew on every build.
        std::function<bool(QWidget* blocks, const BlockArgs& args)> reblock;
    };

    TasksView(PanelState& state, TasksHandle tasks, Preferences& preferences, const Clock& clock,
              TimerSource& timers, Slots pieces, QWidget* parent = nullptr);
    ~TasksView() override;

    // The page's parts as last built.
    const TodayPageModel::Parts& parts() const { return m_parts; }
    const SharedList& list() const { return m_list; }
    // The search the drawn list is the result of (empty for none); unknown before a list.
    const std::optional<QString>& listSearch() const { return m_listSearch; }
    // The drawn line identity and limit.
    QString lineView() const;
    int lineLimit() const { return m_grown.limit(lineView()); }
    // While the day's focus is being picked: runs a row's focus action as the pick; empty
    // otherwise. The Today blocks' group lines take it as the page's own do.
    std::function<void(const std::function<void()>&)> focusPick();
    // Lets the current line view draw at least `lines` lines.
    void grow(int lines);

    // The rows of the list the page draws, as the keys walk them, with or without widgets.
    int rowCount() const;

    QWidget* head() const { return m_head; }
    QScrollArea* body() const { return m_scroll; }
    QWidget* bodyContent() const { return m_content; }

    // A key of the list (arrows, Space, digits …) pressed while the list has the keys; whether
    // it was used.
    bool keyPressed(const QKeyEvent& event);

    // Builds the page now instead of on the next turn of the event loop.
    void rebuildNow();
    // Asks for a rebuild on the next turn; several asks make one rebuild.
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Derived;
    // A part of the page as built, under a key that names it with the inputs it was made
    // from.
    struct Drawn {
        QString key;
        QPointer<QWidget> widget;
        bool head = false;  // in the head, else in the body
    };
    // Whether a part made before can show the new inputs (taking them in place if it must).
    using Keeps = std::function<bool(QWidget* made)>;
    Derived derive();
    void build();
    // Runs an asked rebuild unless the page is put away or waits for the snapshot's facts.
    void buildPending();
    // Puts the parts of the build into the columns; false, touching nothing, when the columns
    // already hold those parts in that order.
    bool placeParts();
    void letGoOfUnused();
    void buildHead(const Derived& derived);
    void buildBody(const Derived& derived);
    // The part under `key`: the one of the last build when `keeps` accepts it, else the one
    // `make` makes now (none when it makes none).
    QWidget* part(const QString& key, const std::function<QWidget*()>& make,
                  const Keeps& keeps = {});
    // The part drawn before under `key` when `fresh` shows what it shows (both name it in
    // their "shows" property), and `fresh` goes; else `fresh`.
    QWidget* same(const QString& key, QWidget* fresh);
    void addHead(QWidget* widget, const QString& key = {});
    void addBody(QWidget* widget, const QString& key = {});
    void addHead(const QString& key, const std::function<QWidget*()>& make,
                 const Keeps& keeps = {});
    void addBody(const QString& key, const std::function<QWidget*()>& make,
                 const Keeps& keeps = {});
    // Filters the events of a widget of the body and of all it holds, now and later.
    void watchBody(QWidget* widget);
    // Whether the page was put away (hidden by its owner, as one left for another tab is).
    bool putAway() const;
    void selectionMoved();
    void scrollToTarget();

    PanelState& m_state;
    TasksHandle m_tasks;
    Preferences& m_preferences;
    const Clock& m_clock;
    TimerSource& m_timers;
    Slots m_slots;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_head = nullptr;
    QVBoxLayout* m_headColumn = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;

    TodayPageModel::Parts m_parts;
    TodayPageModel::Grown m_grown;
    SharedList m_list;
    std::optional<QString> m_listSearch;
    std::optional<TasksRow> m_selection;
    QPointer<QWidget> m_groupLines;
    std::vector<Drawn> m_drawn;     // the parts of the last build
    std::vector<Drawn> m_building;  // the parts of the build under way
    // What the columns hold, in order, as last placed.
    std::vector<QPointer<QWidget>> m_placedHead;
    std::vector<QPointer<QWidget>> m_placedBody;
    bool m_placed = false;
    std::optional<qsizetype> m_scrollTarget;
    // Whether the selection's line is still to be scrolled into view.
    bool m_chasing = false;
    std::optional<qint64> m_answeredWrite;  // the interrupted write the user last answered
    bool m_picking = false;  // whether the page was built while the focus was being picked
    bool m_pending = false;
    bool m_waitingFacts = false;  // an asked rebuild waits for the snapshot's facts
    bool m_stale = false;         // a rebuild was left for while the page was put away
    bool m_built = false;
    PanelState::Tab m_builtTab = PanelState::Tab::today;  // the tab the page was last built on
};

}  // namespace quorlen
