/*
 * Presents a task row to assistive technology as a list item and announces when the selection
 * reaches it. The row's constructor calls attach, which registers the factory that Qt uses to
 * create the interface. Queries read the row and its current line each time, because that line can
 * be replaced. Selection is reported as focus, both in the state and through a delayed event.
 */
#include "TaskRows/TaskRowAccessible.h"

#include "Rows/ItemRow.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TriageLine.h"

#include <QPointer>
#include <QTimer>

namespace quorlen {

namespace {

QAccessibleInterface* makeAccessible(const QString& className, QObject* object)
{
    // Null for other classes lets Qt go on to its other factories.
    if (className != QLatin1String("quorlen::TaskRow")) return nullptr;
    auto* row = qobject_cast<TaskRow*>(object);
    return row ? new TaskRowAccessible(row) : nullptr;
}

}  // namespace

TaskRowAccessible::TaskRowAccessible(TaskRow* row) : QAccessibleWidget(row, QAccessible::ListItem)
{
}

void TaskRowAccessible::attach(TaskRow* row)
{
    // A static initialiser runs once, however many rows attach.
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // A row built selected never passes through setSelected for it, so it is announced here.
    if (row->selected()) selectionCame(row);
}

void TaskRowAccessible::selectionCame(TaskRow* row)
{
    // A row is often built selected, before its page is laid out and shown: the focus is told
    // once the page has settled, and only if the selection is still there.
    QTimer::singleShot(0, row, [guarded = QPointer<TaskRow>(row)] {
        if (!guarded || !guarded->selected() || !guarded->isVisible()) return;
        QAccessibleEvent event(guarded.data(), QAccessible::Focus);
        tell()(&event);
    });
}

// Returns a reference, so the function that receives the events can be replaced.
TaskRowAccessible::Tell& TaskRowAccessible::tell()
{
    static Tell told = &QAccessible::updateAccessibility;
    return told;
}

TaskRow* TaskRowAccessible::row() const
{
    // The cast holds because the constructor accepts only a TaskRow.
    return static_cast<TaskRow*>(widget());
}

QAccessible::Role TaskRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QString TaskRowAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        if (const ItemRow* line = row()->itemRow()) return line->shownWords();
        if (const TriageLine* line = row()->triageLine()) return line->accessibleName();
    }
    if (t == QAccessible::Description) {
        if (const ItemRow* line = row()->itemRow()) return line->toolTip();
        return {};
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TaskRowAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const TaskRow* shown = row();
    s.selectable = true;
    s.selected = shown->selected();
    // The keys act on the selected row wherever the keyboard focus sits in the list.
    s.focusable = true;
    s.focused = shown->selected();
    if (const ItemRow* line = shown->itemRow())
        if (const std::optional<bool> checked = line->accessibleChecked()) {
            s.checkable = true;
            s.checked = *checked;
        }
    return s;
}

QStringList TaskRowAccessible::actionNames() const
{
    const ItemRow* line = row()->itemRow();
    if (line && line->accessibleChecked()) return {toggleAction()};
    return {};
}

void TaskRowAccessible::doAction(const QString& actionName)
{
    ItemRow* line = row()->itemRow();
    // The check is repeated because an action can be requested without having been offered.
    if (actionName == toggleAction() && line && line->accessibleChecked())
        line->accessibleToggle();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList TaskRowAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == toggleAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

}  // namespace quorlen
