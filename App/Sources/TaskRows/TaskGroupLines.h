#pragma once

#include "TaskList/TaskList.h"
#include "TaskRows/TaskGroupPieces.h"
#include "TaskRows/TaskLines.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksRow.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quorlen {

class GroupHeader;
class LineWindow;
class Reveal;
class Tween;
class PanelState;
class TaskRow;

// One whole task list of the Today and Tasks tabs drawn as lines: every group as a card with
// its header, sections, rows, snoozed tasks and more line, and the folds of quiet projects and
// of projects beyond today's share between or after the groups. Only the first `limit` lines
// are placed; when there are more, a one-point end marker follows them and, once it comes into
// view, asks the owner through `grow` for 200 lines more. Inside a scroll area only the placed
// lines on screen and half a screen around them have views; the others are room of the height
// they were last drawn at (or that lines of their kind draw at), made when they scroll near.
//
// A newer list whose lines in the window need more new views than `makeAtOnce` is taken in
// steps: its views are made a few a turn, hidden, while the lines before stay on screen, and
// it comes in whole, in one paint, once the window's views are made (`staging` meanwhile).
//
// It keeps no task state: it reads the list, the selection and the controller, and every
// action calls the controller. `state` may be null (no picked project, no task-file choice).
class TaskGroupLines final : public QWidget {
    Q_OBJECT

public:
    using Grow = std::function<void(qsizetype limit)>;

    // The lines the Tasks page starts with, and the step the end marker asks for.
    static constexpr qsizetype firstLimit = 80;
    static constexpr qsizetype growth = 200;
    // The most line views one turn makes for a newer list.
    static constexpr qsizetype makeAtOnce = 8;
    // The most lines around the view, off screen, one turn makes.
    static constexpr qsizetype aheadAtOnce = 4;

    TaskGroupLines(PanelState* state, TasksHandle tasks, std::shared_ptr<const TaskList> list,
                   TaskList::Scope scope, std::optional<TasksRow> selection, qsizetype limit,
                   Grow grow, TaskGroupPieces pieces = {}, QWidget* parent = nullptr);
    ~TaskGroupLines() override;

    // A new list draws every line again; a larger limit adds the lines it uncovers.
    void setList(std::shared_ptr<const TaskList> list);
    // A newer build of the list, as the page draws it after a change: each line drawn now
    // whose identity is still drawn, and that draws alike from the new list and the
    // controller's state, keeps its view (its rows take the new list); only the others are
    // made, and the views of the lines gone are let go. The selection and limit come along.
    void relist(std::shared_ptr<const TaskList> list, const std::optional<TasksRow>& selection,
                qsizetype limit);
    void setSelection(const std::optional<TasksRow>& selection);
    void setLimit(qsizetype limit);

    const TaskList& list() const { return *m_list; }
    const TaskList::Scope& scope() const { return m_scope; }
    qsizetype limit() const { return m_limit; }
    const std::optional<TasksRow>& selection() const { return m_selection; }
    const TaskLines& lines() const { return *m_lines; }

    // The lines placed now, in list order: at most `limit`.
    qsizetype realised() const { return qsizetype(m_made.size()); }
    // How many of the placed lines have a view now.
    qsizetype made() const;
    // Whether a newer list is being taken in steps, and how many of its views are made.
    bool staging() const { return m_stage.has_value(); }
    qsizetype prepared() const { return qsizetype(m_prepared.size()); }
    // The view of the line at `index` (a card slice, or a fold), null when not made.
    QWidget* lineView(qsizetype index) const;
    // Where the placed line at `index` lies, made or not; none past the placed lines.
    std::optional<QRect> lineRect(qsizetype index) const;
    // The end marker; null when every line is made.
    QWidget* endMarker() const { return m_marker; }
    // The header of the group with this id, null when its line is not made.
    GroupHeader* header(const QString& groupID) const;
    // The task row of a list row, null when its line is not made.
    TaskRow* row(const TasksRow& row) const;
    // The top inset above the line at `index`: 12 points for a line that leads a group and is
    // not the first, else none.
    int topInset(qsizetype index) const;

    // A group's action menu as its header would open it now; the caller owns it.
    std::unique_ptr<QMenu> groupMenu(const TaskList::Group& group) const;

    // Whether the line at `index` opens out now, brought by a fold or more line toggled under
    // the list spring.
    bool opensOut(qsizetype index) const;

    // As high as the placed lines, as last fitted at the column's width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Made {
        QPointer<QWidget> view;
        // What the line was drawn from in the controller: a change of it draws the line again.
        QString stamp;
    };

    void rebuild();
    void extend();
    // Makes the views of the placed lines in the window, lets go of the others', and lays the
    // made ones out between the room of those above and below.
    void fit();
    // Asks for a turn that makes a few of the lines around the view still missing.
    void makeAheadLater();
    // Puts a line's view at `at` and shows it; a view already there is left alone.
    static void place(QWidget* view, const QRect& at);
    // A placed line's height: as its view draws it, else as it last drew, else as its kind
    // draws on average.
    int heightOf(qsizetype index);
    // A line's height with no view: as it last drew, else as its kind draws on average.
    int estimated(const TaskLines::Line& line) const;
    // A view's height at the column's width, as the column lays it out.
    int measured(const QWidget& view) const;
    void remember(const TaskLines::Line& line, int height);
    // Takes a step of a newer list that needs more views made than one turn makes: makes some
    // of them hidden and asks for the next step. False when the list is to be taken now.
    bool staged(const std::shared_ptr<const TaskList>& list,
                const std::optional<TasksRow>& selection, qsizetype limit);
    void dropStage();
    // Whether a made view must stay while out of the window: it holds the keyboard focus or
    // is opening out.
    bool holds(const QWidget* view) const;
    // Draws the lines whose controller state changed since they were made.
    void refreshChanged();
    QWidget* makeLine(const TaskLines::Line& line);
    // Whether the view made for `before` (of `from`) still draws `after` of the current list;
    // its rows then take the current shown list.
    bool keeps(const Made& made, const TaskLines::Line& before, const TaskList& from,
               const TaskLines::Line& after, const QString& stamp);
    // Whether the view made for `before` takes over `after`, the same line drawn from changed
    // data: a row takes its new item, a header or item section its new group, in place.
    bool takesOver(const Made& made, const TaskLines::Line& before, const TaskLines::Line& after,
                   const QString& stamp);
    // The view of a line made for the current list, opening out when a toggle under the
    // spring brought it.
    QWidget* madeLine(const TaskLines::Line& line);
    QString stamp(const TaskLines::Line& line) const;
    void placeMarker();
    void markerSeen();
    // Runs a fold's or a more line's toggle under the list spring: what it brings opens out.
    std::function<void()> underSpring(std::function<void()> toggle);
    bool reduced() const;

    PanelState* m_state;
    TasksHandle m_tasks;
    std::shared_ptr<const TaskList> m_list;
    TaskList::Scope m_scope;
    std::optional<TasksRow> m_selection;
    qsizetype m_limit;
    Grow m_grow;
    TaskGroupPieces m_pieces;
    std::unique_ptr<TaskLines> m_lines;
    std::vector<Made> m_made;
    QWidget* m_marker = nullptr;
    LineWindow* m_window = nullptr;
    // Each placed line's top as last fitted, then the end of the last.
    std::vector<int> m_tops;
    // The heights lines were drawn at, at the width they were measured at, and their sums and
    // counts per kind of line for the lines not drawn yet.
    QHash<TaskLines::ID, int> m_heights;
    int m_measuredWidth = -1;
    std::array<std::pair<qint64, qint64>, 28> m_kindHeights{};
    // The column's height as last fitted: the placed lines and the end marker.
    int m_height = 0;
    // The line at the top of the view when last fitted and where it began: lines above it
    // drawn at another height than guessed move the view with them, so what shows stays.
    struct Anchor {
        qsizetype index = 0;
        TaskLines::ID id;
        int top = 0;
    };
    std::optional<Anchor> m_anchor;
    bool m_fitting = false;
    // The lines around the view a fit makes besides those on screen, and whether a turn that
    // makes some is asked for.
    qsizetype m_ahead = 0;
    bool m_aheadQueued = false;
    // The limit the marker already asked to grow from; it asks once per limit.
    std::optional<qsizetype> m_asked;
    bool m_refreshQueued = false;
    // What each plan section showed open when last drawn, so what opens since can open out.
    struct PlanDrawn {
        QSet<qsizetype> phases;
        bool fold = false;
    };
    QHash<QString, PlanDrawn> m_plansDrawn;
    // The lines drawn before a toggle under the list spring, and the views of the lines it
    // brought, opening out together.
    std::optional<QSet<TaskLines::ID>> m_springFrom;
    std::vector<QPointer<Reveal>> m_opening;
    std::unique_ptr<Tween> m_spring;
    // The list being taken in steps, and the views made for its lines so far, by identity.
    struct Stage {
        std::shared_ptr<const TaskList> list;
        std::optional<TasksRow> selection;
        qsizetype limit = 0;
        std::shared_ptr<const TaskLines> lines;
    };
    std::optional<Stage> m_stage;
    struct Prepared {
        QPointer<QWidget> view;
        QString stamp;
        std::shared_ptr<const TaskList> from;  // the list it was made from
        std::shared_ptr<const TaskLines> lines;
        qsizetype index = 0;  // of its line among `lines`
    };
    QHash<TaskLines::ID, Prepared> m_prepared;
    bool m_stepQueued = false;
};

}  // namespace quorlen
