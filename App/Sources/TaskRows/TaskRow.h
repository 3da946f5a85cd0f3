#pragma once

#include "Cards/Choice.h"
#include "Paths/RootPath.h"
#include "Rows/ItemRow.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskRowActions.h"
#include "TaskRows/TaskRowForm.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TasksHandle.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QVBoxLayout;

namespace quorlen {

class Arrival;
class RowActions;
class ShownList;
class TriageLine;

// One item line of the Today and Tasks lists: a task, bug, principle, idea or triage item. It
// picks one of five forms (tracked in another project, triage, open idea, open task, done),
// draws it with the shared item row or the triage line, and turns every click, menu entry and
// choice into an operation of the Tasks controller. Under the line it can show the item's
// source, the refusal of the last write on it and the question where a new focus goes.
//
// It keeps no task state: everything comes from its fields, the shown list and the
// controller, and it follows the controller's row state as it changes.
class TaskRow final : public QWidget {
    Q_OBJECT

public:
    TaskRow(IndexedItem item, TasksHandle tasks, std::shared_ptr<const ShownList> shown,
            QString groupID, bool selected, std::optional<QString> source, TaskRowActions actions,
            TaskRowViews views, QWidget* parent = nullptr);
    ~TaskRow() override;

    const IndexedItem& item() const { return m_item; }
    TaskListKey key() const { return m_key; }
    TaskRowForm form() const { return m_form; }
    const std::optional<RootPath>& tracked() const { return m_tracked; }

    // The chosen line: an item row for four forms, the triage line for triage items.
    ItemRow* itemRow() const { return m_itemRow; }
    TriageLine* triageLine() const { return m_triageLine; }
    // The lines under it, each null while not shown.
    QWidget* sourceLine() const { return m_sourceLine; }
    QWidget* refusalLine() const { return m_refusalLine; }
    QWidget* placement() const { return m_placement; }
    QWidget* datePicker() const { return m_datePicker; }
    Arrival* arrival() const { return m_arrival; }
    // The action bar of the unfolded detail, null until the detail is built or while a new
    // focus waits on this row.
    RowActions* rowActions() const;

    // The snooze choice: none, "Snooze" with its menu, or "Unsnooze".
    std::vector<Choice> snoozeChoice() const;
    // Present only while the item is snoozed by a tag of its own.
    std::function<void()> unsnooze() const;
    // The choices of an open idea's and an open task's action bar.
    std::vector<Choice> ideaChoices() const;
    std::vector<Choice> taskChoices() const;
    // The context menu of the line as it would open now.
    std::unique_ptr<QMenu> menu() const;

    // The words are drawn dimmed: a tracked line, or an item snoozed now.
    bool dims() const;
    // The focus queue entry being peeked at is this row: the line gets the leaf background.
    bool peeked() const;
    // The controller is letting the line go: it is drawn invisible.
    bool letGo() const;

    // Reads the controller's row state again; the row does so on its own when it changes.
    void refresh();
    // Takes the shown list of a newer build that holds the same item in the same place, so
    // the row's actions act on the list on screen. False, and nothing taken, when the row
    // would not be drawn the same from it (or from the state now): then it is made anew.
    bool setShown(std::shared_ptr<const ShownList> shown);
    // Takes a newer version of its item (the same line of the same file, in the same group of a
    // newer shown list, its words changed or not) and draws it in place, keeping the row and, where
    // it can, its line. False, and nothing taken, when it would draw another kind of line (a triage
    // item's against any other): then it is made anew.
    bool setItem(IndexedItem item, std::shared_ptr<const ShownList> shown);
    // The keyboard selection came onto the row or left it: drawn at once, in place, so a row
    // that was clicked keeps its unfolded detail.
    void setSelected(bool selected);
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TaskList::Group* group() const;
    const TaskList::Group* homeGroup() const;
    bool snoozedNow() const;
    bool justTicked() const;
    bool picking() const;
    bool confirming() const;
    bool opened() const;
    bool pickingDate() const;
    QWidget* buildLine();
    // The item row's options for the row's form and the state now.
    ItemRow::Options lineOptions();
    // What the host gives the item row beside its options: tooltip, stamp, notes, refusal.
    void markLine();
    // The line made again in its place; the old one goes once the turn is over.
    void replaceLine();
    QWidget* buildDetail(bool idea);
    void tick() const;
    void openFile() const;
    void select() const;
    void pick() const;
    void snoozeUntil(const std::optional<SnoozeDay>& day) const;
    void syncUnder();
    // The item as the completion hold shows it, from the list's own: a row just ticked shows
    // its new state at once, drawn in place. True when that changed what the row draws.
    bool followHold();
    void syncDatePicker();
    void datePickerClosed();

    IndexedItem m_item;  // as drawn: through the completion hold
    IndexedItem m_base;  // as the shown list gives it
    TasksHandle m_tasks;
    std::shared_ptr<const ShownList> m_shown;
    QString m_groupID;
    bool m_selected;
    std::optional<QString> m_source;
    TaskRowActions m_actions;
    TaskRowViews m_views;
    TaskListKey m_key;
    std::optional<RootPath> m_tracked;
    TaskRowForm m_form;

    Arrival* m_arrival = nullptr;
    QVBoxLayout* m_stack = nullptr;
    QWidget* m_line = nullptr;
    ItemRow* m_itemRow = nullptr;
    TriageLine* m_triageLine = nullptr;
    QWidget* m_sourceLine = nullptr;
    QWidget* m_refusalLine = nullptr;
    QWidget* m_placement = nullptr;
    QPointer<QWidget> m_detail;
    QPointer<QWidget> m_datePicker;
    // What the line was built from, so a change of it builds the line again.
    bool m_builtPicking = false;
    bool m_builtOpened = false;
    bool m_builtTicked = false;
    bool m_builtSnoozed = false;
    std::optional<RefusalText> m_shownRefusal;
};

}  // namespace quorlen
