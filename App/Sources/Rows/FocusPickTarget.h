#pragma once

#include "Panel/Clickable.h"

#include <QPointer>

#include <functional>

namespace quorlen {

// While the user chooses a new focus, a view marked as a pick target is covered by a click area
// that makes its own item the focus: outlined in the leaf colour under the pointer, 3 points
// beyond the view on every side. Without a pick handler or without an action nothing is added
// and clicks reach the view as usual.
class FocusPickTarget : public Clickable {
public:
    using Action = std::function<void()>;
    // Takes the action of the target that was picked and does the pick.
    using Pick = std::function<void(const Action&)>;

    static constexpr int kReach = 3;

    // Marks `target`; the cover lives beside it in its parent (or on it, without a parent).
    FocusPickTarget(QWidget* target, Action action);

    void setAction(Action action);
    // The page's pick handler while the user is choosing, none otherwise.
    void setPick(Pick pick);
    bool active() const { return m_action && m_pick; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return active(); }

private:
    void refresh();
    void place();

    QPointer<QWidget> m_target;
    Action m_action;
    Pick m_pick;
};

// Marks a view as a pick target for `action`; the view owns the mark through its parent.
FocusPickTarget* picksFocus(QWidget* target, FocusPickTarget::Action action);

}  // namespace quorlen
