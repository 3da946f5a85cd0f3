#pragma once

#include "Settings/SettingsEntry.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// The panes of the settings window, in the order the window lists them.
enum class SettingsTab {
    general,
    appearance,
    folders,
    openIn,
    integrations,
    tasks,
    hugoSites,
    clipboard,
    advanced,
};

// What each pane is called and what it holds; the window, the sidebar and the search all read
// the panes from here, so nothing else decides which panes exist or in which order.
namespace SettingsTabs {

// The panes the window, the sidebar and the search list, in that order: all nine.
std::span<const SettingsTab> shown();
// The pane's stable name ("open-in", "hugo-sites"), used as its page's identifier.
QString rawValue(SettingsTab tab);
// The pane of a stable name; none for any other text.
std::optional<SettingsTab> fromRawValue(const QString& raw);
QString title(SettingsTab tab);
// The one sentence the pane's card shows.
QString blurb(SettingsTab tab);
// The pane's page on the maker's help site.
QUrl help(SettingsTab tab);
// The pane's searchable settings, in the order the pane shows them.
const std::vector<SettingsEntry>& entries(SettingsTab tab);

}  // namespace SettingsTabs

}  // namespace quorlen
