#pragma once

#include <QAccessibleWidget>

namespace quorlen {

class Clickable;

// How assistive technology sees a clickable control: the role, name and checked state the
// control gives, focusable, pressed while held down, and its press (and, for a check box, its
// toggle) as actions.
class ClickableAccessible final : public QAccessibleWidget {
public:
    explicit ClickableAccessible(Clickable* control);

    // Registers the factory that makes these for every clickable control; once per process.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Clickable* control() const;
};

}  // namespace quorlen
