/*
 * Decides whether a tab is drawn by searching what tabs() returns, and supplies scope lookups that
 * find nothing unless a subclass overrides them.
 */
#include "Panel/PanelTab.h"

#include <algorithm>

namespace quorlen {

PanelTab::~PanelTab() = default;

bool PanelTab::draws(PanelState::Tab tab) const
{
    // tabs() returns a new vector per call, so one copy is held for both the search and the end it
    // is compared with.
    const auto drawn = tabs();
    return std::ranges::find(drawn, tab) != drawn.end();
}

std::optional<RootPath> PanelTab::placeOf(const QString&) const
{
    return std::nullopt;
}

std::optional<QString> PanelTab::scopeAt(const RootPath&) const
{
    return std::nullopt;
}

}  // namespace quorlen
