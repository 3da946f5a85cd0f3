#pragma once

#include "Panel/PanelState.h"

#include "Panel/Clickable.h"

namespace quorlen {

// One tab of the tab bar: the tab's symbol on a highlight while it is shown, with a dot when
// the tab has something to answer. Clicking it shows its tab.
class TabButton final : public Clickable {
    Q_OBJECT

public:
    TabButton(PanelState::Tab tab, PanelState& state, bool dot, QWidget* parent = nullptr);

    static QString title(PanelState::Tab tab);
    static QString symbol(PanelState::Tab tab);

    PanelState::Tab tab() const { return m_tab; }
    void setDot(bool dot);
    bool dot() const { return m_dot; }
    QSize sizeHint() const override { return {24, 28}; }
    // The tab that is shown is the selected one.
    void describeState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    PanelState::Tab m_tab;
    PanelState& m_state;
    bool m_dot = false;
};

}  // namespace quorlen
