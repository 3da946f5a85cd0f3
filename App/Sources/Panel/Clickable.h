#pragma once

#include <QAbstractButton>
#include <QAccessible>

#include <optional>

namespace quorlen {

// What every control of the panel that a person clicks is built on: a button that paints
// itself. It follows the pointer (`hovering()`), is reached with Tab but never takes the
// keyboard from a click, is pressed with Space, Return or Enter like a button, and tells
// assistive technology its role, its name and, for a check box, whether it is checked.
// Subclasses paint the control; the base adds a focus ring over it while it has the keyboard.
class Clickable : public QAbstractButton {
    Q_OBJECT

public:
    // A button is sized and coloured as Qt's buttons are; a view that also takes clicks (a row,
    // a card, a heading) keeps a view's preferred size and its parent's colour roles, so that
    // the labels inside it draw as before.
    enum class Form { button, view };

    explicit Clickable(QWidget* parent = nullptr, Form form = Form::button);

    // The pointer is over the control and the control lights up for it now.
    bool hovering() const { return m_pointerOver && hoverable(); }

    // What assistive technology is told: a push button unless set otherwise, named by the
    // accessible name, else the text, else the tooltip.
    void setAccessibleRole(QAccessible::Role role) { m_role = role; }
    QAccessible::Role accessibleRole() const { return m_role; }
    QString spokenName() const;
    // A check box's (or checkable list item's) state; none for a control that is not checked.
    // A checkable button tells its own state unless one is set.
    void setAccessibleChecked(std::optional<bool> checked);
    std::optional<bool> accessibleChecked() const;
    // Screen readers pass over a control that only shows a picture now.
    virtual bool accessibleHidden() const { return false; }
    // What assistive technology's toggle does to a check box: a click unless told otherwise.
    virtual void accessibleToggle() { click(); }
    // Adds what else the control's state tells (a tab that is shown is selected, say).
    virtual void describeState(QAccessible::State& state) const { Q_UNUSED(state); }

    // A press acts at once, as a menu button does, rather than the release over the control.
    void setActsOnPress(bool acts) { m_actsOnPress = acts; }

    // Whether Space, Return and Enter press this control while it has the keyboard; a control
    // that leaves them to the list it stands in says no.
    virtual bool takesActivationKeys() const { return true; }
    // The keyboard is here because Tab (or the app, for someone using the keyboard) put it here,
    // not only because the window gave it the first control when it became active.
    bool keyboardFocused() const { return hasFocus() && m_keyboard; }
    // Whether `focus` is a control that the keyboard was brought to and that takes those keys.
    static bool takesKeysNow(const QWidget* focus);

protected:
    // Whether the pointer lights the control up; one that takes clicks only sometimes narrows it.
    virtual bool hoverable() const { return true; }
    // Called once the pointer came or went; `hovering()` tells the new state.
    virtual void hoverChanged() {}
    // The hover ends until the pointer comes again (a press that opened something, say).
    void endHover();

    // Draws nothing: a container of other views needs no painting of its own.
    void paintEvent(QPaintEvent*) override {}
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setPointerOver(bool over);
    void paintFocusRing();

    QAccessible::Role m_role = QAccessible::Button;
    std::optional<bool> m_checked;
    bool m_pointerOver = false;
    bool m_actsOnPress = false;
    bool m_keyboard = false;
};

}  // namespace quorlen
