#pragma once

#include <QAccessibleWidget>

namespace quorlen {

class TaskRow;

// How assistive technology sees a task row: a list item named by the text as the row draws it
// (its tags as chips, not as raw words), checkable with its done state when Space ticks it,
// selectable, and, while the keyboard selection is on it, the focus. The keys move the
// selection without moving the keyboard focus, so the row tells a screen reader itself when
// the selection comes onto it.
class TaskRowAccessible final : public QAccessibleWidget {
public:
    explicit TaskRowAccessible(TaskRow* row);

    // Registers the factory that makes these for every task row (once per process), and
    // announces `row` when it is built selected.
    static void attach(TaskRow* row);
    // The selection came onto `row`: once it shows, it is announced as the focus.
    static void selectionCame(TaskRow* row);
    // Where the focus is told: assistive technology, while it listens; a test listens here
    // itself, since none listens offscreen.
    using Tell = void (*)(QAccessibleEvent* event);
    static Tell& tell();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TaskRow* row() const;
};

}  // namespace quorlen
