#pragma once

#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksRow.h"
#include "Today/FocusViews.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class LineWindow;

// Every open #p0 task from every project in one card near the top of the list. Its menu makes
// the whole #p0 set the focus, asking inside the card where it goes while another focus leads,
// or ends that focus once the app keeps it. Inside a scroll area only the rows on screen and
// half a screen around them have widgets; the others are room of their height.
class P0Card final : public QWidget {
    Q_OBJECT

public:
    // The most rows around the view one turn makes.
    static constexpr qsizetype aheadAtOnce = 4;
    // The most rows one turn makes for a newer list.
    static constexpr qsizetype makeAtOnce = 6;

    P0Card(std::shared_ptr<const TaskList> list, std::optional<TasksRow> selection,
           TasksHandle tasks, FocusViews views, QWidget* parent = nullptr);

    // Takes a newer build of the list: a row whose item is the same keeps its widget and acts
    // on the new list; only the rows that changed are made anew. A newer list whose rows on
    // screen need more new widgets than `makeAtOnce` is taken in steps: they are made a few a
    // turn, hidden, while the rows before stay on screen, and it comes in whole once they are
    // made (`staging` meanwhile).
    bool setList(std::shared_ptr<const TaskList> list);
    bool staging() const { return m_stage != nullptr; }

    // The one menu item, read from the kept focus when the menu opens.
    std::unique_ptr<QMenu> menu();
    QWidget* header() const { return m_header; }
    // The question where the #p0 focus goes; null while none is asked here.
    QWidget* placement() const { return m_placement; }
    // One per #p0 row, in order; null for a row not made now.
    const std::vector<QWidget*>& rows() const { return m_rows; }
    // How many rows have a widget now.
    qsizetype made() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether a list's #p0 rows are the ones drawn now, item for item.
    bool sameRows(const TaskList& list) const;
    void followQuestion();
    void followSelection();
    // Makes the rows in the window, lets go of the others, and places the made ones at their
    // tops, below the room of those above.
    void fit();
    static void place(QWidget* part, const QRect& at);
    // Asks for a turn that makes a few of the rows around the view still missing.
    void makeAheadLater();
    // Takes a step of a newer list that needs more rows made than one turn makes: makes some
    // of them hidden and asks for the next step. False when the list is to be taken now.
    // `from` holds where each of its rows stood in the card, -1 for a new one.
    bool staged(const std::shared_ptr<const TaskList>& list, const std::vector<qsizetype>& from);
    void dropStage();
    // Which row of `list` each row made in steps stands for, by the row's index: found where
    // it was made, else looked for by its key.
    QHash<qsizetype, TasksRow> preparedIn(const TaskList& list) const;
    // The height a row stands at in the card, as the column lays it out.
    static int heightOf(const QWidget& row, int width);
    int rowHeight(qsizetype at, int width);

    std::shared_ptr<const TaskList> m_list;
    std::optional<TasksRow> m_selection;
    TasksHandle m_tasks;
    FocusViews m_views;
    QWidget* m_header = nullptr;
    QWidget* m_placement = nullptr;
    std::vector<QWidget*> m_rows;
    std::vector<TasksRow> m_rowKeys;          // the list row each of `m_rows` draws
    std::vector<const IndexedItem*> m_items;  // and its item, in `m_list`
    LineWindow* m_window = nullptr;
    // The height each row was drawn at, at `m_measuredWidth` (0 while not drawn), and the sum
    // and count of those drawn, for the room of the others.
    std::vector<int> m_heights;
    qint64 m_heightSum = 0;
    qsizetype m_heightCount = 0;
    int m_measuredWidth = -1;
    // Each row's top, and last the end of the room after the last row.
    std::vector<int> m_tops;
    int m_height = 0;
    bool m_fitting = false;
    bool m_shown = false;  // whether it was ever shown
    // The rows around the view a fit makes besides those on screen, and whether a turn that
    // makes some is asked for.
    qsizetype m_ahead = 0;
    bool m_aheadQueued = false;
    // The list being taken in steps, and the rows made for it so far by their key, with the
    // item each draws.
    std::shared_ptr<const TaskList> m_stage;
    struct Prepared {
        QPointer<QWidget> row;
        IndexedItem item;
        int height = 0;
        qsizetype at = -1;  // the row of the list it was made for
    };
    QHash<TasksRow, Prepared> m_prepared;
    bool m_stepQueued = false;
};

}  // namespace quorlen
