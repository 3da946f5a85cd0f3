/*
 * Presents a Clickable through Qt's accessibility interface. Qt asks the installed factory for an
 * interface by class name, and the factory makes one of these for a Clickable. Role, name and
 * state are then read from the control at each query, so changes to the control need no copying
 * here.
 */
#include "Panel/ClickableAccessible.h"

#include "Panel/Clickable.h"

namespace quorlen {

namespace {

QAccessibleInterface* makeAccessible(const QString& className, QObject* object)
{
    // Qt tries the most derived class name first and then goes up the base classes. A BackButton
    // is therefore declined under its own name and accepted when the name of its Clickable base
    // comes up.
    if (className != QLatin1String("quorlen::Clickable")) return nullptr;
    auto* control = qobject_cast<Clickable*>(object);
    return control ? new ClickableAccessible(control) : nullptr;
}

}  // namespace

ClickableAccessible::ClickableAccessible(Clickable* control)
    : QAccessibleWidget(control, control->accessibleRole())
{
}

void ClickableAccessible::install()
{
    // A local static runs its initialiser once, however many controls call this, so the factory is
    // not registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

Clickable* ClickableAccessible::control() const
{
    // The cast holds because the constructor takes nothing but a Clickable.
    return static_cast<Clickable*>(widget());
}

QAccessible::Role ClickableAccessible::role() const
{
    // Read live, so a role set after this object was made still counts; the base only got the role
    // of that moment.
    return control()->accessibleRole();
}

QString ClickableAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) return control()->spokenName();
    if (t == QAccessible::Description) {
        // A tooltip that only repeats the name tells nothing more.
        const QString description = QAccessibleWidget::text(t);
        return description == control()->spokenName() ? QString() : description;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ClickableAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const Clickable* shown = control();
    if (shown->isDown()) s.pressed = true;
    // Without a value, neither flag is touched and the control is not presented as a check box.
    if (const std::optional<bool> checked = shown->accessibleChecked()) {
        s.checkable = true;
        s.checked = *checked;
    }
    if (shown->accessibleHidden()) s.invisible = true;
    // Comes last, so a subclass can still change what was set above.
    shown->describeState(s);
    return s;
}

QStringList ClickableAccessible::actionNames() const
{
    if (!control()->isEnabled()) return {};
    QStringList names{pressAction()};
    if (control()->accessibleChecked()) names << toggleAction();
    if (control()->focusPolicy() != Qt::NoFocus) names << setFocusAction();
    return names;
}

void ClickableAccessible::doAction(const QString& actionName)
{
    Clickable* shown = control();
    // Checked here as well as in actionNames, since the control may have been disabled after the
    // names were read.
    if (!shown->isEnabled()) return;
    if (actionName == pressAction())
        shown->click();
    else if (actionName == toggleAction() && shown->accessibleChecked())
        shown->accessibleToggle();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList ClickableAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

}  // namespace quorlen
