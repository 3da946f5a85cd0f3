/*
 * Builds a button for each tab in the order the state lists them and ends the row with the more
 * button.
 */
#include "Panel/TabBar.h"

#include "Panel/Metrics.h"
#include "Panel/MoreButton.h"
#include "Panel/TabButton.h"

#include <QHBoxLayout>

namespace quorlen {

TabBar::TabBar(PanelState& state, bool clipboardDot, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::buttonGap());
    for (PanelState::Tab tab : PanelState::allTabs()) {
        auto* button =
            new TabButton(tab, state, tab == PanelState::Tab::clipboard && clipboardDot, this);
        m_buttons.push_back(button);
        row->addWidget(button);
    }
    // The more button sits 4 points closer to the tabs.
    row->addSpacing(-Metrics::scaled(4));
    // `appMenu` is looked up whenever the function runs, so one set later is still found; without
    // one the menu is empty.
    row->addWidget(new MoreButton(
        [&state] { return state.appMenu ? state.appMenu() : std::make_unique<QMenu>(); }, this));
}

void TabBar::setClipboardDot(bool dot)
{
    if (TabButton* clipboard = button(PanelState::Tab::clipboard)) clipboard->setDot(dot);
}

// Returns null for a tab without a button, which `setClipboardDot` checks for.
TabButton* TabBar::button(PanelState::Tab tab) const
{
    for (TabButton* button : m_buttons)
        if (button->tab() == tab) return button;
    return nullptr;
}

}  // namespace quorlen
